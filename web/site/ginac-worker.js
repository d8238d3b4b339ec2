// The worker of GiNaC's module: answers the 化简 and 核对 tabs' requests and
// 过程's closing line, one per message. The page starts it only when one of
// those tabs is first opened, so that the engine's first answer never waits
// for this module.
importScripts('quorvel-ginac.js');

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let instance = null;

function answer(M, request) {
  const text = JSON.stringify(request);
  // A UTF-16 code unit takes at most three bytes of UTF-8.
  const capacity = 3 * text.length;
  const at = M._quorvel_ginac_input(capacity);
  const { written } = encoder.encodeInto(text, M.HEAPU8.subarray(at, at + capacity));
  const size = M._quorvel_ginac(written) >>> 0;
  const from = M._quorvel_ginac_answer();
  return JSON.parse(decoder.decode(M.HEAPU8.subarray(from, from + size)));
}

self.onmessage = async ({ data }) => {
  const { id, ...request } = data;
  try {
    instance ??= createQuorvelGinac();
    self.postMessage({ id, ...answer(await instance, request) });
  } catch {
    // An instance that failed (its stack or memory ran out) is not used again.
    instance = null;
    self.postMessage({ id, failed: true });
  }
};
