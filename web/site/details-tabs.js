// The details panel's tabs, in the desktop's order: 化简, 过程, 求值, 图像, 核对, 练习.
// A tab list as the keyboard knows it: Tab reaches the selected tab, the
// arrow keys, Home and End move between the tabs open. Each tab but 练习
// follows every differentiation, and is closed until the first; a tab's work
// for an older one is dropped. The tabs that
// need GiNaC (化简, 核对, 练习, and 过程 for its closing line) load its module
// when one of them is first opened; 练习's own script comes with it. The
// panel's formulas are typeset with the LaTeX of the engine's module, which
// the details worker has already.
import { WorkerClient } from './worker-client.js';
import { StepsTab } from './steps-tab.js';
import { ValuesTab } from './values-tab.js';
import { PlotTab } from './plot-tab.js';
import { SimplifyTab } from './simplify-tab.js';
import { CheckTab } from './check-tab.js';
import { Formula, typesetWith } from './math.js';

const $ = (id) => document.getElementById(id);

// 练习, made when it is first opened; a script that did not load is fetched
// again the next time. It follows no differentiation.
function practiceTab(ginacClient) {
  let tab = null;
  return {
    follows: false,
    show() {},
    opened() {
      tab ??= import('./practice-tab.js').then(({ PracticeTab }) => new PracticeTab(ginacClient));
      tab.then(
        (practice) => practice.opened(),
        () => {
          tab = null;
          $('practice-position').textContent = '浏览器版未能载入练习，请重试或使用桌面版程序。';
        },
      );
    },
  };
}

export class DetailsTabs {
  #tabs = [];
  #differentiated = false;
  #details;
  #input;
  #result;

  constructor() {
    const details = new WorkerClient(new URL('details-worker.js', import.meta.url));
    // Made on the first request of a tab that needs it.
    let ginac = null;
    const ginacClient = () => {
      ginac ??= new WorkerClient(new URL('ginac-worker.js', import.meta.url));
      return ginac;
    };
    typesetWith((texts, typed, measureOnly) => details.request({ what: 'latex', texts, typed, measureOnly }));
    const plot = new PlotTab(details);
    const values = new ValuesTab(details, (n, text) => plot.showOrder(n, text));
    this.#tabs = [
      { button: $('tab-simplify'), tab: new SimplifyTab(ginacClient) },
      { button: $('tab-steps'), tab: new StepsTab(details, ginacClient) },
      { button: $('tab-values'), tab: values },
      { button: $('tab-plot'), tab: plot },
      { button: $('tab-check'), tab: new CheckTab(ginacClient) },
      { button: $('tab-practice'), tab: practiceTab(ginacClient) },
    ];
    this.#details = details;
    this.#input = new Formula($('details-input-formula'));
    this.#result = new Formula($('details-result-formula'));
    for (const entry of this.#tabs) {
      entry.button.addEventListener('click', () => this.select(entry));
      entry.button.addEventListener('keydown', (event) => this.#onKey(event, entry));
      entry.button.disabled = entry.tab.follows !== false;
    }
    // Until the first differentiation only 练习 is open, and none is in front:
    // GiNaC's module loads only once 练习 is chosen.
    this.#mark(null);
  }

  // A new differentiation: the formulas of its input as read and of its result,
  // and every tab show it. Work for the one before stops.
  show(latest) {
    this.#details.supersede();
    this.#input.show([latest.input], { typed: true });
    this.#result.show([latest.result]);
    if (!this.#differentiated) this.#open();
    for (const { tab } of this.#tabs) tab.show(latest);
  }

  // The first differentiation opens every tab, and the steps come in front, as
  // they do in a panel opened after it: it shows them, and then their closing line.
  #open() {
    this.#differentiated = true;
    for (const { button } of this.#tabs) button.disabled = false;
    this.select(this.#tabs[1], false);
  }

  select(entry, focus = true) {
    this.#mark(entry);
    if (focus) entry.button.focus();
    entry.tab.opened?.();
  }

  // `entry` in front; with none in front, Tab reaches the tabs open.
  #mark(entry) {
    for (const other of this.#tabs) {
      const selected = other === entry;
      other.button.setAttribute('aria-selected', String(selected));
      other.button.tabIndex = selected || (entry === null && !other.button.disabled) ? 0 : -1;
      $(other.button.getAttribute('aria-controls')).hidden = !selected;
    }
  }

  #onKey(event, entry) {
    const open = this.#tabs.filter(({ button }) => !button.disabled);
    const i = open.indexOf(entry);
    const n = open.length;
    const target = {
      ArrowRight: (i + 1) % n,
      ArrowLeft: (i + n - 1) % n,
      Home: 0,
      End: n - 1,
    }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    this.select(open[target]);
  }
}
