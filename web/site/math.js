// Formulas typeset by KaTeX from the LaTeX that the desktop's LaTeX printer
// writes, as HTML for the eye and MathML for screen readers. Each formula
// stands beside its text, which stays shown and copied as it is. The LaTeX
// of a text comes from the engine's module, in the details worker, so a
// formula is typeset as soon as its text is shown; until the panel has set
// that worker, a formula waits, hidden. KaTeX, its style sheet and its fonts
// load with the first formula.

const kNotTypeset = 'KaTeX 未能排出这个公式，只显示文字。';

let katexLoaded = null;

function loaded(element) {
  return new Promise((resolve, reject) => {
    element.addEventListener('load', resolve, { once: true });
    element.addEventListener('error', reject, { once: true });
  });
}

// KaTeX's script and style sheet, added to the page once; a failed load is tried again.
export function loadKatex() {
  katexLoaded ??= (() => {
    const style = Object.assign(document.createElement('link'), { rel: 'stylesheet', href: 'katex/katex.min.css' });
    const script = Object.assign(document.createElement('script'), { src: 'katex/katex.min.js' });
    const ready = Promise.all([loaded(style), loaded(script)]).then(() => window.katex);
    document.head.append(style, script);
    return ready.catch((error) => {
      style.remove();
      script.remove();
      katexLoaded = null;
      throw error;
    });
  })();
  return katexLoaded;
}

// Typesets latex into element, as a block on the left, fractions full size;
// throws KaTeX's ParseError when it cannot.
export function render(element, latex) {
  window.katex.render(latex, element, { throwOnError: true, output: 'htmlAndMathml', displayMode: true, fleqn: true });
}

// The LaTeX of texts, (texts, typed, measureOnly) => Promise of an answer
// { latex: [...] }, or { tooLong: the line to show } for a text past the
// window's typesetting bound, or null; set by the details panel.
let latexOf = null;
const waiting = new Set();

export function typesetWith(request) {
  latexOf = request;
  for (const formula of waiting) formula.refresh();
}

export class Formula {
  #element;
  #job = null;
  #generation = 0;

  constructor(element) {
    this.#element = element;
    element.classList.add('formula');
    this.#set('empty');
  }

  // The formula of texts, results as the engine wrote them or texts as typed,
  // whose LaTeX compose joins into one.
  show(texts, { typed = false, compose = ([latex]) => latex } = {}) {
    this.#job = { texts, typed, compose };
    this.refresh();
  }

  // The formula of a text whose LaTeX is known.
  showLatex(text, latex) {
    this.#job = { texts: [text], latex };
    this.refresh();
  }

  clear() {
    this.#job = null;
    this.refresh();
  }

  async refresh() {
    const generation = ++this.#generation;
    const job = this.#job;
    waiting.delete(this);
    if (!job || job.texts.every((text) => text === '')) return this.#set('empty');
    if (!latexOf) {
      // Those no longer on the page are not typeset later.
      for (const formula of waiting) if (!formula.#element.isConnected) waiting.delete(formula);
      waiting.add(this);
      return this.#set('waiting');
    }
    const answer = await latexOf(job.texts, job.typed, job.latex !== undefined);
    if (generation !== this.#generation) return;
    // Dropped with the details worker's work for an older differentiation: asked again.
    if (answer === null) return this.refresh();
    // A longer text is not typeset: its formula would be slow to lay out and
    // too wide to read. One line says so in the formula's place.
    if (answer?.tooLong) return this.#set('long', answer.tooLong);
    let latex = job.latex;
    if (latex === undefined) {
      // A text that does not read has no formula: its text says what it is.
      if (!answer?.latex || answer.latex.includes(null)) return this.#set('unread');
      latex = job.compose(answer.latex);
    }
    if (!latex) return this.#set('unread');
    try {
      await loadKatex();
    } catch {
      if (generation === this.#generation) this.#set('unloaded');
      return;
    }
    if (generation !== this.#generation) return;
    try {
      render(this.#element, latex);
      this.#set('typeset');
    } catch {
      this.#set('error', kNotTypeset);
    }
  }

  // The state is kept on the element for the browser tests; only a formula or a line is shown.
  #set(state, line) {
    this.#element.dataset.state = state;
    if (line !== undefined) this.#element.textContent = line;
    else if (state !== 'typeset') this.#element.replaceChildren();
    this.#element.classList.toggle('note', line !== undefined);
    this.#element.hidden = state !== 'typeset' && line === undefined;
  }
}
