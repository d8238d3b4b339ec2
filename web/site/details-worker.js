// The details worker: answers the 过程, 求值 and 图像 tabs' requests and the
// LaTeX of the panel's formulas with the engine's module (the same WebAssembly
// as the engine's worker, whose details entry points take and give JSON, and
// the plot's numbers), one request per message.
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
    for (const request of [state.orders, state.curves]) if (request) details(M, request);
    if (state.view) plotMove(M, state.view);
  }
  return instance;
}

// The plot's answers in numbers, and in the lines of the answer's text (up to its NUL).
function plotNumbers(M, count) {
  const at = M._quorvel_plot_numbers() / Float64Array.BYTES_PER_ELEMENT;
  return M.HEAPF64.subarray(at, at + (count >>> 0));
}

function plotLines(M) {
  const at = M._quorvel_details_answer();
  const text = decoder.decode(M.HEAPU8.subarray(at, M.HEAPU8.indexOf(0, at)));
  return text === '' ? [] : text.split('\n');
}

const viewOf = (n) => ({ xMin: n[0], xMax: n[1], yMin: n[2], yMax: n[3] });

// quorvel_plot_move's kinds of move.
const kMoves = { keep: 0, pan: 1, drag: 2, zoom: 3, zoomAt: 4, home: 5, to: 6 };

// The plot's view after a move, and the ticks of x and y: { step, values, labels } each.
function plotMove(M, { how, by = [], size: [width, height] }) {
  const [a = 0, b = 0, c = 0, d = 0] = by;
  const n = plotNumbers(M, M._quorvel_plot_move(kMoves[how], a, b, c, d, width, height));
  const labels = plotLines(M);
  let k = 4;
  let l = 0;
  const ticks = () => {
    const [step, count] = [n[k], n[k + 1]];
    const values = Array.from(n.subarray(k + 2, k + 2 + count));
    k += 2 + count;
    l += count;
    return { step, values, labels: labels.slice(l - count, l) };
  };
  return { view: viewOf(n), xTicks: ticks(), yTicks: ticks() };
}

// The curves sampled for the plot's view: each curve's pieces by their
// numbers of points, and its points (x, y, x, y, ...) as one array.
function plotSample(M, { size: [width, height] }) {
  const n = plotNumbers(M, M._quorvel_plot_sample(width, height));
  const pieces = [];
  const points = [];
  for (let k = 4; k < n.length; ) {
    const sizes = Array.from(n.subarray(k + 1, k + 1 + n[k]));
    k += 1 + sizes.length;
    const end = k + 2 * sizes.reduce((sum, size) => sum + size, 0);
    pieces.push(sizes);
    points.push(n.slice(k, end));
    k = end;
  }
  return { view: viewOf(n), pieces, points };
}

// The crosshair at the plane's x: x as it reads, each curve's value there (NaN where undefined), and its lines.
function plotReadout(M, { x, size: [width] }) {
  const n = plotNumbers(M, M._quorvel_plot_readout(x, width));
  return { x: n[0], values: Array.from(n.subarray(1)), lines: plotLines(M) };
}

function answer(M, request) {
  if (request.what === 'plotMove') {
    const moved = plotMove(M, request);
    const { xMin, xMax, yMin, yMax } = moved.view;
    state.view = { how: 'to', by: [xMin, xMax, yMin, yMax], size: request.size };
    return moved;
  }
  if (request.what === 'plotSample') return plotSample(M, request);
  if (request.what === 'plotReadout') return plotReadout(M, request);
  const answer = details(M, request);
  if (request.what === 'orders') state.orders = { ...request, orders: [...request.orders] };
  if (request.what === 'next' && answer.text !== undefined) state.orders.orders.push(answer.text);
  if (request.what !== 'curves') return answer;
  state.curves = request;
  state.view = null;
  const legend = [];
  for (let i = 0; i < answer.legend.length; i += 3) {
    const [label, text, colour] = answer.legend.slice(i, i + 3);
    legend.push({ label, text, colour });
  }
  return { legend, ...plotMove(M, { how: 'keep', size: request.size }) };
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
