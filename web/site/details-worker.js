// The details worker: answers the 过程, 求值 and 图像 tabs' requests and the
// LaTeX of the panel's formulas with the engine's module (the same WebAssembly
// as the engine's worker, whose details entry points take and give JSON), one
// request per message.
//
// A typed text deeper than the engine's worker allows is refused before it is
// worked on (the steps); the results of higher order are not typed, and are
// tried: should the stack overflow, the instance is thrown away, as in the
// engine's worker, and the next request gets a fresh one, told the orders and
// curves the old one had.
importScripts('quorvel-engine.js');

// The engine's worker's bound on the recursion of a typed text (worker.js).
const kMaxDepth = 1200;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let instance = null;
// What a fresh instance is told first: the latest 'orders' request with every
// order known since, and the latest 'curves' request.
const state = { orders: null, curves: null };

function writeInput(M, text) {
  // A UTF-16 code unit takes at most three bytes of UTF-8.
  const capacity = 3 * text.length;
  const at = M._quorvel_input(capacity);
  return encoder.encodeInto(text, M.HEAPU8.subarray(at, at + capacity)).written;
}

function details(M, request) {
  const size = M._quorvel_details(writeInput(M, JSON.stringify(request)), kMaxDepth) >>> 0;
  const at = M._quorvel_details_answer();
  return JSON.parse(decoder.decode(M.HEAPU8.subarray(at, at + size)));
}

async function loadEngine() {
  if (!instance) {
    instance = createQuorvelEngine();
    const M = await instance;
    for (const request of [state.orders, state.curves]) if (request) details(M, request);
  }
  return instance;
}

// The values of each curve at count evenly spaced x from `from` to `to`.
function sample(M, { curves, from, to, count }) {
  const samples = [];
  for (let i = 0; i < curves; ++i) {
    const at = M._quorvel_sample(i, from, to, count) / Float64Array.BYTES_PER_ELEMENT;
    samples.push(M.HEAPF64.slice(at, at + count));
  }
  return { samples };
}

function answer(M, request) {
  if (request.what === 'sample') return sample(M, request);
  const answer = details(M, request);
  if (request.what === 'orders') state.orders = { ...request, orders: [...request.orders] };
  if (request.what === 'next' && answer.text !== undefined) state.orders.orders.push(answer.text);
  if (request.what === 'curves') state.curves = request;
  return answer;
}

self.onmessage = async ({ data }) => {
  const { id, ...request } = data;
  try {
    const made = answer(await loadEngine(), request);
    self.postMessage({ id, ...made }, (made.samples ?? []).map((s) => s.buffer));
  } catch (error) {
    instance = null;
    self.postMessage(error instanceof RangeError ? { id, tooDeep: true } : { id, failed: true });
  }
};
