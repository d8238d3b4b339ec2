// The engine's worker: differentiates one expression per message with the
// WebAssembly engine and posts back the result, the notices in the order the
// engine raised them, the message boxes that show them and the window's
// warnings on the differentiation, so that the page never waits on the engine.
//
// The recursion runs on this worker's JavaScript stack, which no build setting
// enlarges. An input whose depth bound exceeds kMaxDepth is therefore answered
// with tooDeep before it is differentiated; should the stack overflow anyway,
// the instance is thrown away (an instance that overflowed keeps the stack it
// had reached) and the next request gets a fresh one.
importScripts('quorvel-engine.js');

// Measured in Chromium's workers: a chain of quotients, whose levels take the
// most stack, overflows at a depth of about 1,870; sums, powers and function
// chains at about 3,030. The margin covers other browsers and compilers.
const kMaxDepth = 1200;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let compiled = null; // the compiled module, instantiated again after a failure
let instance = null;

async function compileEngine() {
  try {
    return await WebAssembly.compileStreaming(fetch('quorvel-engine.wasm'));
  } catch {
    // A host that serves .wasm without its media type allows no streaming compile.
    const response = await fetch('quorvel-engine.wasm');
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

function loadEngine() {
  compiled ??= compileEngine();
  instance ??= compiled.then((module) =>
    createQuorvelEngine({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((made) => receive(made, module));
        return {};
      },
    }),
  );
  return instance;
}

// quorvel_differentiate's answer for a text it did not differentiate (SIZE_MAX
// of wasm32, as JavaScript reads the unsigned value).
const kTooDeep = 2 ** 32 - 1;

// The memory may have grown during a call, so HEAPU8 is read afresh.
function readText(M, at, size) {
  return decoder.decode(M.HEAPU8.subarray(at, at + size));
}

function writeInput(M, text) {
  // A UTF-16 code unit takes at most three bytes of UTF-8.
  const capacity = 3 * text.length;
  const at = M._quorvel_input(capacity);
  return encoder.encodeInto(text, M.HEAPU8.subarray(at, at + capacity)).written;
}

function differentiate(M, input) {
  const count = M._quorvel_differentiate(writeInput(M, input), kMaxDepth) >>> 0;
  if (count === kTooDeep) return { tooDeep: true };
  const notices = [];
  for (let i = 0; i < count; ++i) {
    notices.push(readText(M, M._quorvel_notice(i), M._quorvel_notice_size(i)));
  }
  const boxes = [];
  for (let i = 0, n = M._quorvel_boxes(); i < n; ++i) {
    boxes.push(readText(M, M._quorvel_box(i), M._quorvel_box_size(i)));
  }
  return { result: readText(M, M._quorvel_result(), M._quorvel_result_size()), notices, boxes };
}

// { warnings, warningsText }: the warnings as quorvel-cli --warnings --json gives
// them, and their text as the window shows it.
function warnings(M, input, result) {
  const request = JSON.stringify({ what: 'warnings', input, result });
  const size = M._quorvel_details(writeInput(M, request), kMaxDepth) >>> 0;
  return JSON.parse(readText(M, M._quorvel_details_answer(), size));
}

// The result is read again for its warnings, and a result is not typed: its
// depth is not bounded in advance. Should reading it overflow the stack, the
// answer goes without warnings and the next request gets a fresh instance.
function withWarnings(M, input, answer) {
  if (answer.tooDeep) return answer;
  try {
    return { ...answer, ...warnings(M, input, answer.result) };
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    instance = null;
    return answer;
  }
}

// Nanoseconds per expression over repeated passes of the lines, for at least minMs.
function time(M, lines, minMs) {
  let passes = 0;
  const start = performance.now();
  let elapsed = 0;
  do {
    for (const line of lines) differentiate(M, line);
    ++passes;
    elapsed = performance.now() - start;
  } while (elapsed < minMs);
  return (elapsed * 1e6) / (passes * lines.length);
}

self.onmessage = async ({ data }) => {
  try {
    const M = await loadEngine();
    if (data.timing) {
      self.postMessage({ id: data.id, nsPerExpression: time(M, data.timing, data.minMs) });
    } else {
      self.postMessage({ id: data.id, ...withWarnings(M, data.input, differentiate(M, data.input)) });
    }
  } catch (error) {
    if (!(error instanceof RangeError)) compiled = null;
    instance = null;
    self.postMessage(error instanceof RangeError ? { id: data.id, tooDeep: true } : { id: data.id, failed: true });
  }
};
