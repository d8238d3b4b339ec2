// EngineClient: the page's side of the engine's worker. One request runs at a
// time; a new one supersedes it by terminating the worker and starting a fresh
// one, so a long differentiation never holds up the next.
export class EngineClient {
  #worker = null;
  #pending = null; // { id, resolve }
  #nextId = 1;

  constructor(url = new URL('worker.js', import.meta.url)) {
    this.url = url;
  }

  get busy() {
    return this.#pending !== null;
  }

  // Resolves to { result, notices, boxes, warnings, warningsText } (without the
  // warnings when reading the result overflowed the stack) or { tooDeep } or
  // { failed }, or to null when a newer request superseded it.
  differentiate(input) {
    return this.#request({ input });
  }

  // Resolves to the nanoseconds per expression of repeated passes over lines.
  async time(lines, minMs) {
    return (await this.#request({ timing: lines, minMs })).nsPerExpression;
  }

  #request(message) {
    if (this.#pending) this.#restart();
    this.#worker ??= this.#start();
    const id = this.#nextId++;
    return new Promise((resolve) => {
      this.#pending = { id, resolve };
      this.#worker.postMessage({ id, ...message });
    });
  }

  #start() {
    const worker = new Worker(this.url);
    worker.onmessage = ({ data }) => this.#settle(data.id, data);
    // A worker that cannot even start (its script failed to load) fails its request.
    worker.onerror = () => {
      worker.terminate();
      if (this.#worker === worker) this.#worker = null;
      if (this.#pending) this.#settle(this.#pending.id, { failed: true });
    };
    return worker;
  }

  #settle(id, answer) {
    if (!this.#pending || this.#pending.id !== id) return;
    const { resolve } = this.#pending;
    this.#pending = null;
    resolve(answer);
  }

  #restart() {
    this.#worker?.terminate();
    this.#worker = null;
    const { resolve } = this.#pending;
    this.#pending = null;
    resolve(null);
  }
}
