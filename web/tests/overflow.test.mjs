// The worker's recovery from a stack overflow that its depth bound did not
// foresee: the worker script runs under a wrapper that calls the engine with
// most of the stack already taken, so that an input well within the bound
// overflows. Each overflow is answered as too deep, and the next request gets
// a fresh instance that answers correctly.
import { test, expect } from '@playwright/test';
import { cliAnswer } from './helpers.mjs';

// Loads worker.js, then makes the first three engine instances differentiate
// with the stack all but used up: from the deepest frame a JavaScript
// recursion reaches, whatever the JIT has made of its frames.
const kCrampedWorker = `
importScripts('worker.js');
const made = createQuorvelEngine;
let cramped = 3;
function atTheLimit(call) {
  let called = false;
  const descend = () => {
    try {
      return descend();
    } catch (error) {
      // The frame above the deepest calls; the overflow it meets goes up unanswered.
      if (called) throw error;
      called = true;
      return call();
    }
  };
  return descend();
}
createQuorvelEngine = async (options) => {
  const M = await made(options);
  if (cramped-- > 0) {
    const differentiate = M._quorvel_differentiate;
    M._quorvel_differentiate = (...args) => atTheLimit(() => differentiate(...args));
  }
  return M;
};
`;

test('a stack overflow is answered as too deep and the engine is replaced', async ({ page }) => {
  await page.route('**/cramped-worker.js', (route) =>
    route.fulfill({ contentType: 'text/javascript', body: kCrampedWorker }),
  );
  await page.goto('./');
  const input = 'x+'.repeat(600) + 'x';
  const answers = await page.evaluate(async (input) => {
    const { EngineClient } = await import('./engine-client.js');
    const engine = new EngineClient(new URL('cramped-worker.js', location.href));
    const answers = [];
    for (let i = 0; i < 4; ++i) answers.push(await engine.differentiate(input));
    answers.push(await engine.differentiate('2x^3'));
    return answers;
  }, input);
  expect(answers.slice(0, 3)).toEqual([{ id: 1, tooDeep: true }, { id: 2, tooDeep: true }, { id: 3, tooDeep: true }]);
  expect(answers[3].result).toBe(cliAnswer(input).result);
  expect(answers[4]).toEqual({ id: 5, result: '6*x^2', notices: [], boxes: [], warnings: [], warningsText: '' });
});
