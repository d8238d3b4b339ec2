// The 化简 tab: the simplified form of the latest result and its LaTeX, each
// with a copy button, and its formula. GiNaC's module does the work in a
// worker of its own, loaded when this tab, 核对 or 过程 is first opened; until then
// the tab waits.
import { Formula } from './math.js';
import { simplifying } from './texts.js';

const $ = (id) => document.getElementById(id);

export class SimplifyTab {
  #client;
  #latest = null;
  #opened = false;
  #generation = 0;
  #mathml = '';
  #formula = new Formula($('simplify-formula'));

  constructor(client) {
    this.#client = client;
    $('simplify-copy').addEventListener('click', () => navigator.clipboard?.writeText($('simplify-form').value));
    $('simplify-copy-latex').addEventListener('click', () =>
      navigator.clipboard?.writeText($('simplify-latex').value),
    );
    $('simplify-copy-mathml').addEventListener('click', () => navigator.clipboard?.writeText(this.#mathml));
  }

  show(latest) {
    this.#latest = latest;
    if (this.#opened) this.#simplify();
  }

  opened() {
    if (this.#opened) return;
    this.#opened = true;
    if (this.#latest) this.#simplify();
  }

  async #simplify() {
    const generation = ++this.#generation;
    $('simplify-status').textContent = simplifying;
    this.#showForm(null);
    const form = await this.#client().request({ what: 'simplify', result: this.#latest.result });
    if (generation !== this.#generation) return;
    if (form === null || form.failed) {
      $('simplify-status').textContent = '浏览器版未能载入化简模块，请重试或使用桌面版程序。';
      return;
    }
    // The module says which form to show, if any, and the status above it.
    this.#showForm(form.form === undefined ? null : form);
    $('simplify-status').textContent = form.status;
  }

  #showForm(form) {
    $('simplify-form').value = form?.form ?? '';
    $('simplify-latex').value = form?.latex ?? '';
    $('simplify-form').setSelectionRange(0, 0);
    $('simplify-latex').setSelectionRange(0, 0);
    $('simplify-copy').disabled = !form;
    $('simplify-copy-latex').disabled = !form || !form.latex;
    this.#mathml = form?.mathml ?? '';
    $('simplify-copy-mathml').disabled = !this.#mathml;
    if (form) this.#formula.showLatex(form.form, form.latex);
    else this.#formula.clear();
  }
}
