// The 核对 tab: the student's own answer checked against the latest
// derivative. Enter (or the button) checks the answer as typed; the verdict
// 正确, 错误 or 无法判断 comes with its explanation and the answer's warnings.
// The check needs GiNaC, whose module loads when this tab or 化简 is first
// opened; its result is dropped when a newer differentiation or check started.
// The answer as read shows as a formula while it is typed.
import { Formula } from './math.js';

const $ = (id) => document.getElementById(id);

const kCheckFailed = '浏览器版未能完成这次核对，请重试或使用桌面版程序。';

// An answer box and what a check of it shows, as 核对 and 练习 both have them:
// the answer typeset while it is typed, the progress line, the verdict in its
// colour, the explanation and the answer's warnings. `ids` names the elements:
// { form, answer, formula, progress, verdict, detail, warnings }. The form's
// submit (Enter or its button) calls check; typing calls typed.
export class AnswerChecks {
  #ids;
  #formula;

  constructor(ids, { check, typed }) {
    this.#ids = ids;
    this.#formula = new Formula($(ids.formula));
    $(ids.form).addEventListener('submit', (event) => {
      event.preventDefault();
      check();
    });
    $(ids.answer).addEventListener('input', () => {
      typed();
      this.#formula.show([this.answer], { typed: true });
    });
    this.clear();
  }

  get answer() {
    return $(this.#ids.answer).value;
  }

  // An empty box, for the next problem.
  empty() {
    $(this.#ids.answer).value = '';
    this.#formula.clear();
    this.clear();
  }

  clear() {
    for (const key of ['verdict', 'detail', 'warnings', 'progress']) $(this.#ids[key]).hidden = true;
    for (const key of ['verdict', 'detail', 'warnings']) $(this.#ids[key]).textContent = '';
  }

  checking() {
    this.clear();
    $(this.#ids.progress).hidden = false;
  }

  // A line in the explanation's place.
  note(text) {
    this.clear();
    $(this.#ids.detail).textContent = text;
    $(this.#ids.detail).hidden = false;
  }

  // The module's answer to a check, or null or { failed } when there is none.
  // The texts and the colour come from the module, as the desktop writes them.
  show(check) {
    const { verdict, detail, warnings, progress } = this.#ids;
    $(progress).hidden = true;
    if (check === null || check.failed) return this.note(kCheckFailed);
    $(verdict).textContent = check.verdictText;
    $(verdict).style.color = check.colour;
    $(detail).textContent = check.detail;
    $(warnings).textContent = check.warningsText;
    $(verdict).hidden = false;
    $(detail).hidden = false;
    $(warnings).hidden = check.warningsText === '';
  }
}

export class CheckTab {
  #client;
  #latest = null;
  #generation = 0;
  #checks;

  constructor(client) {
    this.#client = client;
    this.#checks = new AnswerChecks(
      {
        form: 'check-form',
        answer: 'answer',
        formula: 'answer-formula',
        progress: 'check-progress',
        verdict: 'verdict',
        detail: 'check-detail',
        warnings: 'answer-warnings',
      },
      { check: () => this.#check(), typed: () => this.#clear() },
    );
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
    this.#checks.clear();
  }

  async #check() {
    if (!this.#latest) return;
    this.#clear();
    const generation = this.#generation;
    this.#checks.checking();
    const check = await this.#client().request({
      what: 'check',
      input: this.#latest.input,
      result: this.#latest.result,
      answer: this.#checks.answer,
    });
    if (generation === this.#generation) this.#checks.show(check);
  }
}
