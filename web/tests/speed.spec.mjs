// Speed, measured after every other test has finished so that nothing else
// runs beside it: time per expression of bench/table.txt inside the worker
// against the native engine, and the time to the first answer. The figures are
// printed for reading; no test asserts a time.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { controls, root, tableLines } from './helpers.mjs';

const kSeconds = 3;

test('per expression of bench/table.txt, worker against native', async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto('./');
  const lines = tableLines();
  const worker = await page.evaluate(
    async ([lines, ms]) => {
      const { EngineClient } = await import('./engine-client.js');
      const engine = new EngineClient();
      await engine.time(lines, 500); // compiled and warm
      return engine.time(lines, ms);
    },
    [lines, kSeconds * 1000],
  );
  const native = Number(
    execFileSync(join(root, 'build-web-native/table-timing'), [String(kSeconds)], {
      input: readFileSync(join(root, 'bench/table.txt')),
    }),
  );
  console.log(
    `per expression: worker ${(worker / 1000).toFixed(2)} µs, native ${(native / 1000).toFixed(2)} µs, ` +
      `ratio ${(worker / native).toFixed(2)}`,
  );
  expect(worker).toBeGreaterThan(0);
});

test('first answer after opening the page', async ({ page }) => {
  const start = Date.now();
  await page.goto('./');
  await expect(controls(page).input).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(controls(page).result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
  console.log(`first answer: ${Date.now() - start} ms after opening the page`);
});
