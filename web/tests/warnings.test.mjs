// The reader's warnings on the page, as the desktop window shows them: the
// engine's worker gives byte for byte the warnings of `quorvel-cli --warnings
// --json`; a mark in the input box carries them as its tooltip and accessible
// description, never a box and never a change to either box's text; and the
// details panel lists them at its top, the first 20 and then how many more.
import { execFileSync } from 'node:child_process';
import { test, expect } from '@playwright/test';
import { cli, cliAnswer, controls, differentiate, openPage, tableLines } from './helpers.mjs';

// quorvel-cli --warnings --json's warnings for each input, in order.
function cliWarnings(inputs) {
  const out = execFileSync(cli, ['--json', '--warnings', '--', ...inputs], { maxBuffer: 1 << 28 });
  return out.toString('utf8').split('\n').slice(0, -1).map((line) => JSON.parse(line).warnings);
}

// Every warnings answer of the page's engine client, in order, for the inputs.
function pageWarnings(page, inputs) {
  return page.evaluate(async (inputs) => {
    const { EngineClient } = await import('./engine-client.js');
    const engine = new EngineClient();
    const warnings = [];
    for (const input of inputs) warnings.push((await engine.differentiate(input)).warnings);
    return warnings;
  }, inputs);
}

const kManyWarnings = 'x**'.repeat(30) + 'x';

// The typed slips the reader names, each with what it says; a well-formed text is silent.
const kTyped = [
  ['e^-x', 1],
  ['x**2', 1],
  ['sinx', 2], // the name without brackets, and the result's "?"
  ['（x+1）^2', 3], // both full-width brackets, and the result's "?"
  ['×÷²π', 4],
  ['ln(3)3^(2x)', 1], // an implicit power meets a typed one
  [kManyWarnings, 30],
  ['sin(x)*x^2', 0],
];

test('the warnings are the command line\'s, byte for byte', async ({ page }) => {
  await openPage(page);
  const inputs = [...kTyped.map(([input]) => input), ...tableLines()];
  const expected = cliWarnings(inputs);
  const seen = await pageWarnings(page, inputs);
  kTyped.forEach(([input, count], i) => expect(seen[i], `warnings of ${input}`).toHaveLength(count));
  inputs.forEach((input, i) => {
    expect(JSON.stringify(seen[i]), `warnings of ${JSON.stringify(input)}`).toBe(JSON.stringify(expected[i]));
  });
});

const mark = (page) => page.getByRole('button', { name: '输入提示' });

test('a mark in the input box shows the warnings and goes once they do', async ({ page }) => {
  await openPage(page);
  const { input, result, box } = controls(page);
  await expect(mark(page)).toBeHidden();

  const text = '输入提示：\n第 3 个字符：“^”后面紧跟着“-”：负数或负的式子请加括号（可改为 e^(-x)）';
  // The engine reads the text as typed; the mark only says what it probably means.
  const { result: asTyped } = cliAnswer('e^-x');
  expect(await differentiate(page, 'e^-x')).toEqual({ notices: [], result: asTyped });
  await expect(mark(page)).toBeVisible();
  await expect(mark(page)).toHaveAttribute('title', text);
  await expect(mark(page)).toHaveAccessibleDescription(text);
  await expect(input).toHaveAttribute('title', text);
  await expect(input).toHaveValue('e^-x');
  await expect(result).toHaveValue(asTyped);
  await expect(box).toBeHidden();

  // Inside the input box, at its trailing end, and the typed text stops before it.
  const boxArea = await input.boundingBox();
  const markArea = await mark(page).boundingBox();
  expect(markArea.x).toBeGreaterThan(boxArea.x + boxArea.width / 2);
  expect(markArea.x + markArea.width).toBeLessThanOrEqual(boxArea.x + boxArea.width);
  expect(markArea.y).toBeGreaterThanOrEqual(boxArea.y);
  expect(markArea.y + markArea.height).toBeLessThanOrEqual(boxArea.y + boxArea.height);
  const padding = await input.evaluate((box) => parseFloat(getComputedStyle(box).paddingRight));
  expect(padding).toBeGreaterThanOrEqual(markArea.width);

  // A result's own warning has no position in the typed text.
  await differentiate(page, 'foo(x)');
  await expect(mark(page)).toHaveAttribute(
    'title',
    '输入提示：\n第 1 个字符：未知的函数名“foo”\n结果中含有“?”：式子里有引擎不认识的函数',
  );

  await differentiate(page, 'sin(x)*x^2');
  await expect(mark(page)).toBeHidden();
  await expect(input).not.toHaveAttribute('title');

  // Typing alone changes nothing: the mark follows differentiations.
  await differentiate(page, 'x**2');
  await expect(mark(page)).toBeVisible();
  await input.fill('x^2');
  await expect(mark(page)).toBeVisible();

  // The mark opens the details panel, as the desktop's opens the details window.
  await mark(page).click();
  await expect(page.locator('#details')).toBeVisible();
  await expect(page.locator('#details-warnings')).toHaveText(
    '输入提示：\n第 2 个字符：“**”不是乘方：乘方请用“^”（可改为 x^2）',
  );
});

test('the details panel lists the warnings at its top, the first 20 and how many more', async ({ page }) => {
  await openPage(page);
  await page.getByRole('link', { name: '求导详情' }).click();
  const list = page.locator('#details-warnings');

  const warnings = cliWarnings([kManyWarnings])[0];
  await differentiate(page, kManyWarnings);
  await expect(list).toBeVisible();
  const lines = (await list.textContent()).split('\n');
  expect(lines).toHaveLength(22);
  expect(lines[0]).toBe('输入提示：');
  lines.slice(1, 21).forEach((line, i) => {
    const { at, message, suggestion } = warnings[i];
    expect(line).toBe(`第 ${at} 个字符：${message}（可改为 ${suggestion}）`);
  });
  expect(lines[21]).toBe(`……另有 ${warnings.length - 20} 条提示`);
  await expect(mark(page)).toHaveAccessibleDescription(lines.join('\n'));
  // Above the input and the result, and neither text changes.
  const top = async (id) => (await page.locator(id).boundingBox()).y;
  expect(await top('#details-warnings')).toBeLessThan(await top('#details-input'));
  await expect(page.locator('#details-input')).toHaveText(kManyWarnings);

  await differentiate(page, '2x^3');
  await expect(page.locator('#details-input')).toHaveText('2x^3');
  await expect(list).toBeHidden();
});

test('at a phone\'s width the mark stays inside the input box', async ({ browser }) => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, isMobile: true });
  const page = await context.newPage();
  await openPage(page);
  await differentiate(page, 'sinx');
  const boxArea = await controls(page).input.boundingBox();
  const markArea = await mark(page).boundingBox();
  expect(markArea.x + markArea.width).toBeLessThanOrEqual(boxArea.x + boxArea.width);
  expect(markArea.x).toBeGreaterThan(boxArea.x + boxArea.width / 2);
  expect(markArea.y).toBeGreaterThanOrEqual(boxArea.y);
  expect(markArea.y + markArea.height).toBeLessThanOrEqual(boxArea.y + boxArea.height);
  await context.close();
});
