// The 练习 tab: a practice set of the chosen topic and level, one problem at
// a time. The set's number picks its problems, the command line's for the
// same number; a change of topic, level or number starts that set. Each
// answer is checked as 核对 checks one (Enter or the button), 看过程 shows
// the problem's steps, 下一题 goes on. GiNaC's module holds the set and keeps
// the count; this tab only shows what it answers. Opening the tab loads the
// module, whose first answer names the topics and levels.
import { AnswerChecks } from './check-tab.js';
import { Formula } from './math.js';

const $ = (id) => document.getElementById(id);

const kNoSet = '浏览器版未能出题，请重试或使用桌面版程序。';
const kSetLost = '浏览器版未能完成这一步，这套题已从头开始；请重试或使用桌面版程序。';

export class PracticeTab {
  #client;
  #opened = false;
  // Raised by every problem asked for and by every keystroke in the answer
  // box: what the module answers for an older one is not shown.
  #problems = 0;
  #keystrokes = 0;
  #problem = new Formula($('practice-problem-formula'));
  #checks;

  constructor(client) {
    this.#client = client;
    this.#checks = new AnswerChecks(
      {
        form: 'practice-form',
        answer: 'practice-answer',
        formula: 'practice-answer-formula',
        progress: 'practice-progress',
        verdict: 'practice-verdict',
        detail: 'practice-detail',
        warnings: 'practice-answer-warnings',
      },
      {
        check: () => this.#check(),
        typed: () => {
          ++this.#keystrokes;
          this.#checks.clear();
        },
      },
    );
    for (const id of ['practice-topic', 'practice-level', 'practice-set'])
      $(id).addEventListener('change', () => this.#start());
    $('practice-show-steps').addEventListener('click', () => this.#steps());
    $('practice-next').addEventListener('click', () => this.#next());
  }

  // A differentiation leaves the set being worked as it is.
  show() {}

  async opened() {
    if (this.#opened) return;
    this.#opened = true;
    const choices = await this.#client().request({ what: 'practiceChoices' });
    if (!choices?.topics) {
      this.#opened = false;
      $('practice-position').textContent = kNoSet;
      return;
    }
    const option = (text) => Object.assign(document.createElement('option'), { text });
    $('practice-topic').replaceChildren(...choices.topics.map(option));
    const levels = [];
    for (let level = choices.minLevel; level <= choices.maxLevel; ++level) levels.push(option(String(level)));
    $('practice-level').replaceChildren(...levels);
    this.#start();
  }

  // The module's answer about a new problem, or null when a newer one was asked for meanwhile.
  async #newProblem(message) {
    const problems = ++this.#problems;
    const answer = await this.#client().request(message);
    return problems === this.#problems ? answer : null;
  }

  // The first problem of the set the controls name; `note` says why, after a failure.
  async #start(note = '') {
    const set = $('practice-set');
    if (!this.#opened || !set.checkValidity() || set.value === '') return;
    const answer = await this.#newProblem({
      what: 'practiceStart',
      topic: $('practice-topic').value,
      level: Number($('practice-level').value),
      set: Number(set.value),
    });
    if (answer === null) return;
    this.#shown(answer);
    if (note) this.#checks.note(note);
  }

  async #next() {
    const answer = await this.#newProblem({ what: 'practiceNext' });
    if (answer !== null && !this.#lost(answer)) this.#shown(answer);
  }

  // A module that failed was started again without the set: the set starts again.
  #lost(answer) {
    if (!answer.failed) return false;
    this.#start(kSetLost);
    return true;
  }

  #shown(answer) {
    this.#checks.empty();
    $('practice-steps').hidden = true;
    const problem = answer.problem ?? '';
    $('practice-position').textContent = problem ? answer.position : kNoSet;
    // After a set's last problem comes the next set's first.
    if (answer.set) $('practice-set').value = String(answer.set);
    $('practice-problem').textContent = problem;
    $('practice-count').textContent = answer.count ?? '';
    this.#problem.show([problem], { typed: true });
  }

  async #check() {
    const asked = [this.#problems, ++this.#keystrokes];
    this.#checks.checking();
    const check = await this.#client().request({ what: 'practiceCheck', answer: this.#checks.answer });
    if (asked[0] !== this.#problems || this.#lost(check)) return;
    // The module has counted the check, whatever was typed since.
    $('practice-count').textContent = check.count;
    if (asked[1] === this.#keystrokes) this.#checks.show(check);
  }

  async #steps() {
    const problems = this.#problems;
    const answer = await this.#client().request({ what: 'practiceSteps' });
    if (problems !== this.#problems || this.#lost(answer)) return;
    $('practice-steps').textContent = answer.steps;
    $('practice-steps').hidden = false;
  }
}
