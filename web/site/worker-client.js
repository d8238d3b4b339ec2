// WorkerClient: the page's side of a worker that answers one request per
// message, in the order they were sent. A request resolves to the worker's
// answer, to { failed: true } when the worker could not answer, or to null
// when supersede() threw its work away.
export class WorkerClient {
  #worker = null;
  #pending = new Map(); // id -> resolve
  #nextId = 1;

  constructor(url) {
    this.url = url;
  }

  request(message, transfer = []) {
    this.#worker ??= this.#start();
    const id = this.#nextId++;
    return new Promise((resolve) => {
      this.#pending.set(id, resolve);
      this.#worker.postMessage({ id, ...message }, transfer);
    });
  }

  // Drops every request still running or waiting: a worker that is busy is
  // terminated and the next request starts a fresh one.
  supersede() {
    if (this.#pending.size === 0) return;
    this.#worker?.terminate();
    this.#worker = null;
    this.#settleAll(null);
  }

  #start() {
    const worker = new Worker(this.url);
    worker.onmessage = ({ data }) => {
      const resolve = this.#pending.get(data.id);
      if (!resolve) return;
      this.#pending.delete(data.id);
      resolve(data);
    };
    // A worker that cannot even start (its script failed to load) fails its requests.
    worker.onerror = () => {
      worker.terminate();
      if (this.#worker !== worker) return;
      this.#worker = null;
      this.#settleAll({ failed: true });
    };
    return worker;
  }

  #settleAll(answer) {
    const pending = [...this.#pending.values()];
    this.#pending.clear();
    for (const resolve of pending) resolve(answer);
  }
}
