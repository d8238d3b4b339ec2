// The page's plot draws the window's points: for every expression of
// bench/table.txt, f and f′ in their default view at a fixed size, the details
// worker's polylines against those of plot-points (the window's plot library,
// run natively). The pieces are the same; the numbers agree to 1e-12 of their
// size, not always to the bit, because WebAssembly's libm (musl's) and glibc's
// round some values of sin, exp, log and pow to neighbouring doubles.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { root } from './helpers.mjs';

const kSize = [640, 400];
const kRelative = 1e-12;
const plotPoints = process.env.QUORVEL_PLOT_POINTS ?? join(root, 'build/tests/plot-points');

// The index of the first number of `actual` further than kRelative from `expected`'s, or -1.
function firstApart(actual, expected) {
  return actual.findIndex((a, n) => {
    const e = expected[n];
    return !(Math.abs(a - e) <= kRelative * Math.max(Math.abs(a), Math.abs(e)));
  });
}

test("the page's curves of bench/table.txt are the window's, point for point", async ({ page }) => {
  test.setTimeout(120_000);
  const table = readFileSync(join(root, 'bench/table.txt'));
  const window = JSON.parse(execFileSync(plotPoints, kSize.map(String), { input: table, maxBuffer: 1 << 28 }));
  await page.goto('./');
  const drawn = await page.evaluate(
    async ([plots, size]) => {
      const { WorkerClient } = await import('./worker-client.js');
      const details = new WorkerClient(new URL('details-worker.js', location.href));
      const answers = [];
      for (const { input, result } of plots) {
        const { view } = await details.request({ what: 'curves', input, result, order: 0, orderText: '', size });
        const { pieces, points } = await details.request({ what: 'plotSample', size });
        answers.push({
          view: [view.xMin, view.xMax, view.yMin, view.yMax],
          curves: pieces.map((p, i) => ({ pieces: p, points: Array.from(points[i]) })),
        });
      }
      return answers;
    },
    [window.map(({ input, result }) => ({ input, result })), kSize],
  );
  expect(drawn).toHaveLength(window.length);
  let numbers = 0;
  let unlike = 0;
  window.forEach((expected, i) => {
    const { view, curves } = drawn[i];
    const where = `${expected.input} (f′ = ${expected.result})`;
    expect(firstApart(view, expected.view), `${where}: view ${view} against ${expected.view}`).toBe(-1);
    expect(curves.map((c) => c.pieces), where).toEqual(expected.curves.map((c) => c.pieces));
    curves.forEach(({ points }, k) => {
      const apart = firstApart(points, expected.curves[k].points);
      expect(apart, `${where}, curve ${k}: number ${apart}`).toBe(-1);
      numbers += points.length;
      unlike += points.filter((v, n) => v !== expected.curves[k].points[n]).length;
    });
  });
  console.log(`plot: ${window.length} expressions, ${numbers} numbers, ${unlike} not the same to the bit`);
});
