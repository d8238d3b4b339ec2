// The 核对 tab: the student's own answer checked against the latest
// derivative. Enter (or the button) checks the answer as typed; the verdict
// 正确, 错误 or 无法判断 comes with its explanation and the answer's warnings.
// The check needs GiNaC, whose module loads when this tab or 化简 is first
// opened; its result is dropped when a newer differentiation or check started.
// The answer as read shows as a formula while it is typed.
import { Formula } from './math.js';

const $ = (id) => document.getElementById(id);

export class CheckTab {
  #client;
  #latest = null;
  #generation = 0;
  #formula = new Formula($('answer-formula'));

  constructor(client) {
    this.#client = client;
    $('check-form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.#check();
    });
    $('answer').addEventListener('input', () => {
      this.#clear();
      this.#formula.show([$('answer').value], { typed: true });
    });
    this.#clear();
  }

  show(latest) {
    this.#latest = latest;
    this.#clear();
  }

  // Opening the tab loads GiNaC's module, so that the first check does not wait for it.
  opened() {
    this.#client().request({ what: 'load' });
  }

  #clear() {
    ++this.#generation;
    for (const id of ['verdict', 'check-detail', 'answer-warnings']) {
      $(id).textContent = '';
      $(id).hidden = true;
    }
    $('check-progress').hidden = true;
  }

  async #check() {
    if (!this.#latest) return;
    this.#clear();
    const generation = this.#generation;
    $('check-progress').hidden = false;
    const check = await this.#client().request({
      what: 'check',
      input: this.#latest.input,
      result: this.#latest.result,
      answer: $('answer').value,
    });
    if (generation !== this.#generation) return;
    $('check-progress').hidden = true;
    if (check === null || check.failed) {
      $('check-detail').textContent = '浏览器版未能完成这次核对，请重试或使用桌面版程序。';
      $('check-detail').hidden = false;
      return;
    }
    // The texts and the colour come from the module, as the desktop writes them.
    $('verdict').textContent = check.verdictText;
    $('verdict').style.color = check.colour;
    $('check-detail').textContent = check.detail;
    $('answer-warnings').textContent = check.warningsText;
    $('verdict').hidden = false;
    $('check-detail').hidden = false;
    $('answer-warnings').hidden = check.warningsText === '';
  }
}
