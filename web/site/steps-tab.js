// The 过程 tab: the steps of the latest differentiation, one foldable entry
// per step with its details and substeps under it, numbered as the engine
// numbers them, and a button that copies them all as plain text. The details
// worker records them with an engine of its own, which shows no notice.
// Under its heading, each step's (text)′ = result as a formula, typeset when
// the entry is first open. After the steps, as the command line ends them,
// the 化简得 line that GiNaC's module writes once it has found the form.
import { Formula } from './math.js';
import { listingSteps } from './texts.js';

const $ = (id) => document.getElementById(id);

// Up to this many steps every entry opens; beyond, only the first level.
const kStepsShownOpen = 200;

function stepEntry(step, open) {
  const entry = document.createElement('details');
  entry.open = open;
  entry.className = 'step';
  const heading = document.createElement('summary');
  heading.textContent = step.heading;
  const lines = document.createElement('ul');
  for (const line of step.details) {
    const item = document.createElement('li');
    item.textContent = line;
    lines.append(item);
  }
  entry.append(heading);
  if (step.result !== '') {
    const formula = new Formula(entry.appendChild(document.createElement('div')));
    const typeset = () =>
      formula.show([step.text, step.result], {
        compose: ([text, result]) => `\\left(${text}\\right)' = ${result}`,
      });
    if (open) typeset();
    else entry.addEventListener('toggle', typeset, { once: true });
  }
  entry.append(lines);
  return entry;
}

function line(text) {
  const p = document.createElement('p');
  p.className = 'step-line';
  p.textContent = text;
  return p;
}

export class StepsTab {
  #details;
  #ginac;
  #text = '';
  #generation = 0;

  constructor(details, ginac) {
    this.#details = details;
    this.#ginac = ginac;
    $('steps-copy').addEventListener('click', () => navigator.clipboard?.writeText(this.#text));
  }

  async show(latest) {
    const generation = ++this.#generation;
    const tree = $('steps');
    tree.replaceChildren();
    this.#text = '';
    $('steps-copy').disabled = true;
    $('steps-progress').textContent = listingSteps;
    const answer = await this.#details.request({ what: 'steps', input: latest.input });
    if (answer === null || generation !== this.#generation) return;
    $('steps-progress').textContent = '';
    if (!answer.steps) {
      tree.append(line(answer.tooDeep ? '此表达式嵌套过深，浏览器版不能列出它的求导过程。' : '浏览器版未能列出求导过程，请重试。'));
      return;
    }
    this.#fill(tree, answer);
    this.#text = answer.text;
    $('steps-copy').disabled = answer.steps.length === 0;
    if (answer.steps.length > 0) this.#close(answer.result, generation);
  }

  // The 化简得 line after the steps, where the simplified form differs from the result.
  async #close(result, generation) {
    const answer = await this.#ginac().request({ what: 'stepsLine', result });
    if (generation !== this.#generation || !answer?.line) return;
    $('steps').append(line(answer.line));
    this.#text += `${answer.line}\n`;
  }

  #fill(tree, { steps, leftOut, none }) {
    const open = steps.length <= kStepsShownOpen;
    // The latest entry of each depth: the parent of the next step one deeper.
    const parents = [];
    for (const step of steps) {
      const entry = stepEntry(step, open || step.depth === 1);
      parents.length = step.depth - 1;
      (step.depth > 1 ? parents[step.depth - 2] : tree).append(entry);
      parents.push(entry);
    }
    if (leftOut) tree.append(line(leftOut));
    if (steps.length === 0) tree.append(line(none));
  }
}
