// Speed, measured after every other test has finished so that nothing else
// runs beside it: time per expression of bench/table.txt inside the worker
// against the native engine, the time to the first answer, the time that
// GiNaC's module takes to load for the 化简 tab, 练习's requests to it, and KaTeX's time per result. The
// figures are printed for reading; no test asserts a time.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { cliAnswers, controls, root, tableLines } from './helpers.mjs';

// Rounds of one second each, worker and native in turn; the fastest round of
// each counts, as the one least disturbed by the rest of the machine.
const kRounds = 3;
const kSeconds = 1;

test.describe.configure({ mode: 'serial' });

test('first answer after opening the page', async ({ page }) => {
  const start = Date.now();
  await page.goto('./');
  await expect(controls(page).input).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(controls(page).result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
  console.log(`first answer: ${Date.now() - start} ms after opening the page`);
});

test("GiNaC's module, from opening 化简 to the simplified form", async ({ page }) => {
  await page.goto('./');
  await expect(controls(page).input).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(controls(page).result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
  await page.getByRole('link', { name: '求导详情' }).click();
  const start = Date.now();
  await page.getByRole('tab', { name: '化简' }).click();
  await expect(page.locator('#simplify-form')).toHaveValue('x*(x*cos(x)+2*sin(x))');
  console.log(`GiNaC's module: the simplified form ${Date.now() - start} ms after opening 化简`);
});

test('per expression of bench/table.txt, worker against native', async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto('./');
  const lines = tableLines();
  const table = readFileSync(join(root, 'bench/table.txt'));
  await page.evaluate(async (lines) => {
    const { EngineClient } = await import('./engine-client.js');
    window.timedEngine = new EngineClient();
    await window.timedEngine.time(lines, 500); // compiled and warm
  }, lines);
  const worker = [];
  const native = [];
  for (let round = 0; round < kRounds; ++round) {
    worker.push(await page.evaluate(([lines, ms]) => window.timedEngine.time(lines, ms), [lines, kSeconds * 1000]));
    const timing = join(root, 'build-web-native/table-timing');
    native.push(Number(execFileSync(timing, [String(kSeconds)], { input: table })));
  }
  const [w, n] = [Math.min(...worker), Math.min(...native)];
  console.log(
    `per expression: worker ${(w / 1000).toFixed(2)} µs, native ${(n / 1000).toFixed(2)} µs, ` +
      `ratio ${(w / n).toFixed(2)}`,
  );
  expect(w).toBeGreaterThan(0);
});

// 练习's requests to GiNaC's module, from the page to the answer, once the
// module has loaded: for each topic at each level, set 1's start, a check of
// a wrong answer to its first problem, its steps and the next problem; the
// mean and the slowest of each.
test("练习's requests to GiNaC's module", async ({ page }) => {
  await page.goto('./');
  const times = await page.evaluate(async () => {
    const { WorkerClient } = await import('./worker-client.js');
    const ginac = new WorkerClient(new URL('ginac-worker.js', location.href));
    const { topics, minLevel, maxLevel } = await ginac.request({ what: 'practiceChoices' });
    const times = { start: [], check: [], steps: [], next: [] };
    const timed = async (kind, request) => {
      const start = performance.now();
      const answer = await ginac.request(request);
      times[kind].push(performance.now() - start);
      return answer;
    };
    for (const topic of topics) {
      for (let level = minLevel; level <= maxLevel; ++level) {
        await timed('start', { what: 'practiceStart', topic, level, set: 1 });
        await timed('check', { what: 'practiceCheck', answer: 'x' });
        await timed('steps', { what: 'practiceSteps' });
        await timed('next', { what: 'practiceNext' });
      }
    }
    return times;
  });
  const figure = (list) =>
    `${(list.reduce((sum, t) => sum + t, 0) / list.length).toFixed(1)} ms on average, ${Math.max(...list).toFixed(1)} ms the slowest`;
  for (const [kind, list] of Object.entries(times)) console.log(`练习 ${kind}: ${figure(list)} (${list.length} sets)`);
  expect(times.start).toHaveLength(27);
});

// KaTeX on the page's main thread: each result of bench/table.txt typeset
// from the LaTeX of the engine's module, as the details panel shows it, after one
// warm-up pass; the mean and the slowest line of the fastest round.
test('KaTeX per result of bench/table.txt', async ({ page }) => {
  await page.goto('./');
  const times = await page.evaluate(
    async ([lines, rounds]) => {
      const { WorkerClient } = await import('./worker-client.js');
      const { loadKatex, render } = await import('./math.js');
      const [answer] = await Promise.all([
        new WorkerClient(new URL('details-worker.js', location.href)).request({ what: 'latex', texts: lines }),
        loadKatex(),
      ]);
      const element = document.body.appendChild(document.createElement('div'));
      const pass = () =>
        answer.latex.map((latex) => {
          const start = performance.now();
          render(element, latex);
          return performance.now() - start;
        });
      pass();
      const passes = Array.from({ length: rounds }, pass);
      const sum = (pass) => pass.reduce((a, b) => a + b, 0);
      return passes.reduce((best, pass) => (sum(pass) < sum(best) ? pass : best));
    },
    [cliAnswers(tableLines()).map((answer) => answer.result), kRounds],
  );
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(`KaTeX: ${mean.toFixed(2)} ms a result on average, ${Math.max(...times).toFixed(2)} ms the slowest`);
  expect(times).toHaveLength(tableLines().length);
});
