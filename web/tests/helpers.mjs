// Shared pieces of the browser tests: where the repository's files are, the
// command-line program's answers, and the page's message boxes.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect } from '@playwright/test';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const cli = process.env.QUORVEL_CLI ?? join(root, 'build/cli/quorvel-cli');

export const kNoticeTooDeep =
  '此表达式嵌套过深，超出了浏览器版能处理的深度；桌面版程序可以对它求导。';

// The lines of bench/table.txt, and the fuzz seeds as a shell's "$(cat f)" reads them.
export function tableLines() {
  return readFileSync(join(root, 'bench/table.txt'), 'utf8').split('\n').slice(0, -1);
}
export function fuzzSeeds() {
  const folder = join(root, 'fuzz/corpus');
  return readdirSync(folder)
    .sort()
    .map((name) => ({ name, text: readFileSync(join(folder, name), 'utf8').replace(/\n+$/, '') }));
}

// quorvel-cli --json's object for each input, in order.
export function cliAnswers(inputs) {
  const out = execFileSync(cli, ['--json', '--', ...inputs], { maxBuffer: 1 << 28 });
  return out.toString('utf8').split('\n').slice(0, -1).map((line) => JSON.parse(line));
}

export function cliAnswer(input) {
  return cliAnswers([input])[0];
}

// Opens the page, once its script has put the focus in the input box.
export async function openPage(page) {
  await page.goto('./');
  await expect(page.getByRole('textbox', { name: '表达式' })).toBeFocused();
}

// Waits until the service worker has kept the page's files and serves the page.
export async function serviceWorkerInCharge(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
  });
}

export function controls(page) {
  return {
    input: page.getByRole('textbox', { name: '表达式' }),
    button: page.getByRole('button', { name: '求导' }),
    result: page.getByRole('textbox', { name: '结果' }),
    box: page.getByRole('dialog'),
    boxText: page.locator('#message-text'),
    ok: page.getByRole('button', { name: '确定' }),
  };
}

// The number of results the page has shown so far.
export function answers(page) {
  return page.evaluate(() => Number(document.getElementById('form').dataset.answers ?? 0));
}

// The number of message boxes the page has shown so far.
export function messagesShown(page) {
  return page.evaluate(() => Number(document.getElementById('message').dataset.shown ?? 0));
}

// Reads and closes the message boxes one by one until the page shows its
// answer number `after`; returns their texts in order. `seen` is the number
// of boxes shown before the request, counted before it was made: a box may
// open before this function first looks.
export async function closeMessagesUntil(page, after, seen = null) {
  const { box, boxText, ok } = controls(page);
  const texts = [];
  seen ??= await messagesShown(page);
  for (;;) {
    await page.waitForFunction(
      ([n, seen]) => {
        const box = document.getElementById('message');
        if (box.open) return Number(box.dataset.shown) > seen;
        return Number(document.getElementById('form').dataset.answers ?? 0) >= n;
      },
      [after, seen],
    );
    if (!(await box.isVisible())) return texts;
    ++seen;
    await expect(box.getByRole('heading', { name: 'Quorvel' })).toBeVisible();
    texts.push(await boxText.textContent());
    await ok.click();
  }
}

// Differentiates through the page's box and button and returns what the user
// sees: the notices in order, and the result once they are closed.
export async function differentiate(page, input, { press = (c) => c.button.click() } = {}) {
  const c = controls(page);
  await c.input.fill(input);
  const after = (await answers(page)) + 1;
  const seen = await messagesShown(page);
  await press(c);
  const notices = await closeMessagesUntil(page, after, seen);
  return { notices, result: await c.result.inputValue() };
}
