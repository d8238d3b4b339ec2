// The details worker: answers the 过程, 求值 and 图像 tabs' requests with the
// engine's module (the same WebAssembly as the engine's worker, whose details
// entry points take and give JSON), one request per message.
//
// A typed text deeper than the engine's worker allows is refused before it is
// worked on (the steps); the results of higher order are not typed, and are
// tried: should the stack overflow, the instance is thrown away, as in the
// engine's worker, and the next request gets a fresh one, told the orders,
// the plot's curves and the plot's view the old one had.
importScripts('quorvel-engine.js');

// The engine's worker's bound on the recursion of a typed text (worker.js).
const kMaxDepth = 1200;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let instance = null;
// What a fresh instance is told first: the latest 'orders' request with every
// order known since, the latest 'curves' request and the plot's latest view.
const state = { orders: null, curves: null, view: null };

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
    for (const request of [state.orders, state.curves, state.view]) if (request) details(M, request);
  }
  return instance;
}

// The plot's curves sampled for its view: the answer's pieces, and each
// curve's points (x, y, x, y, ...) as one array.
function plotSample(M, request) {
  const answer = details(M, request);
  answer.points = answer.pieces.map((sizes, i) => {
    const count = 2 * sizes.reduce((sum, n) => sum + n, 0);
    const at = M._quorvel_plot_points(i) / Float64Array.BYTES_PER_ELEMENT;
    return M.HEAPF64.slice(at, at + count);
  });
  return answer;
}

function answer(M, request) {
  if (request.what === 'plotSample') return plotSample(M, request);
  const answer = details(M, request);
  if (answer.view && request.what !== 'curves') state.view = { what: 'plotMove', size: request.size, to: answer.view };
  if (request.what === 'curves') state.view = null;
  if (request.what === 'orders') state.orders = { ...request, orders: [...request.orders] };
  if (request.what === 'next' && answer.text !== undefined) state.orders.orders.push(answer.text);
  if (request.what === 'curves') state.curves = request;
  return answer;
}

self.onmessage = async ({ data }) => {
  const { id, ...request } = data;
  try {
    const made = answer(await loadEngine(), request);
    self.postMessage({ id, ...made }, (made.points ?? []).map((p) => p.buffer));
  } catch (error) {
    instance = null;
    self.postMessage(error instanceof RangeError ? { id, tooDeep: true } : { id, failed: true });
  }
};
