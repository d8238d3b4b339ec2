// The page's main window behaves as the desktop window does: the example,
// Enter and the button, notices in the engine's order and under the flood cap,
// the length and depth limits, the help texts, the details panel, and a long
// differentiation that a newer one supersedes.
import { test, expect } from '@playwright/test';
import {
  answers,
  cliAnswer,
  closeMessagesUntil,
  controls,
  differentiate,
  kNoticeTooDeep,
  openPage,
} from './helpers.mjs';

test.beforeEach(async ({ page }) => openPage(page));

test('starts with the example selected, and Enter differentiates it', async ({ page }) => {
  const { input, result } = controls(page);
  await expect(page).toHaveTitle('Quorvel V2.3');
  await expect(input).toHaveValue('sin(x)*x^2');
  expect(await input.evaluate((e) => [e.selectionStart, e.selectionEnd])).toEqual([0, 10]);
  await expect(result).toHaveValue('');
  await expect(result).toHaveAttribute('readonly', '');

  await page.keyboard.press('Enter');
  await expect(result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
});

test('the button differentiates and leaves the input as typed', async ({ page }) => {
  expect(await differentiate(page, '2x^3')).toEqual({ notices: [], result: '6*x^2' });
  await expect(controls(page).input).toHaveValue('2x^3');
});

test('the first keystroke replaces the example', async ({ page }) => {
  await page.keyboard.type('x^2');
  await page.keyboard.press('Enter');
  await expect(controls(page).result).toHaveValue('2*x');
});

test('the result box refuses typing', async ({ page }) => {
  const { result } = controls(page);
  await differentiate(page, 'x^2');
  await result.focus();
  await page.keyboard.type('abc');
  await expect(result).toHaveValue('2*x');
});

// Each notice is its own box, in the engine's order, and the result follows them.
test('notices come one at a time, in order, before the result', async ({ page }) => {
  const { input, button, result, box, boxText, ok } = controls(page);
  await input.fill('foo(x)+x/0+bar(x)');
  await button.click();
  for (const notice of ['未知函数:foo', '不能被零除', '未知函数:bar']) {
    await expect(box).toBeVisible();
    await expect(boxText).toHaveText(notice);
    await expect(result).toHaveValue('');
    await ok.click();
  }
  await expect(box).toBeHidden();
  await expect(result).toHaveValue('?+0/0+?');
});

test('an unknown function gives its notice and "?"', async ({ page }) => {
  expect(await differentiate(page, 'foo(x)')).toEqual({ notices: ['未知函数:foo'], result: '?' });
});

// The first ten notices one by one; the rest in one last box, listed once
// each, at most twenty lines.
function floodBoxes(notices) {
  const rest = notices.slice(10);
  const distinct = [...new Set(rest)];
  const lines = distinct.slice(0, 20).concat(distinct.length > 20 ? ['……'] : []);
  return notices.slice(0, 10).concat([[`另有 ${rest.length} 条提示：`, ...lines].join('\n')]);
}

const names = (prefix, letters) => [...letters].map((c) => `${prefix}${c}(x)`);
for (const [label, input] of [
  ['repeated names', [...names('q', 'abcdefghijkl'), ...names('q', 'aab')].join('+')],
  ['more than twenty names', [...names('q', 'abcdefghijklmnopqrstuvw'), ...names('r', 'abcdefghij')].join('+')],
]) {
  test(`a flood of notices is capped: ${label}`, async ({ page }) => {
    const expected = cliAnswer(input);
    expect(expected.notices.length).toBeGreaterThan(10);
    const seen = await differentiate(page, input);
    expect(seen).toEqual({ notices: floodBoxes(expected.notices), result: expected.result });
  });
}

test('exactly ten notices need no last box', async ({ page }) => {
  const input = names('q', 'abcdefghij').join('+');
  const seen = await differentiate(page, input);
  expect(seen.notices).toEqual(cliAnswer(input).notices);
});

test('an input over 32767 characters is refused', async ({ page }) => {
  const input = 'x+'.repeat(16383) + 'xx';
  expect(await differentiate(page, input)).toEqual({ notices: ['表达式过长'], result: '' });
});

test('a result over the limit is refused whole', async ({ page }) => {
  const input = 'sin('.repeat(1000) + 'x';
  expect(cliAnswer(input).notices).toEqual(['结果过长']);
  expect(await differentiate(page, input)).toEqual({ notices: ['结果过长'], result: '' });
});

// Deeper than the worker's stack holds: a notice, and the page goes on.
for (const [label, input] of [
  ['a long sum', 'x+'.repeat(16000) + 'x'],
  ['nested quotients', '(x/'.repeat(1500) + 'x'],
  ['nested functions', 'sin('.repeat(5000) + 'x'],
]) {
  test(`too deep for the browser: ${label}`, async ({ page }) => {
    expect(await differentiate(page, input)).toEqual({ notices: [kNoticeTooDeep], result: '' });
    expect(await differentiate(page, 'x^2')).toEqual({ notices: [], result: '2*x' });
  });
}

// The deepest inputs the page takes, of the shapes whose levels take the most stack.
for (const input of ['x/'.repeat(1199) + 'x', 'x*'.repeat(1199) + 'x', 'sin(x*(x+'.repeat(299) + 'x']) {
  test(`the deepest accepted inputs give the engine's answer: ${input.slice(0, 9)}…`, async ({ page }) => {
    const expected = cliAnswer(input);
    const seen = await differentiate(page, input);
    expect(seen.notices).toEqual(expected.notices);
    expect(seen.result === expected.result).toBe(true);
  });
}

test('the usage note and the version history', async ({ page }) => {
  const { box, boxText, ok } = controls(page);
  await page.getByRole('link', { name: '查看说明' }).click();
  await expect(box.getByRole('heading', { name: 'Quorvel' })).toBeVisible();
  const usage = await boxText.textContent();
  expect(usage.startsWith('\u3000'.repeat(10) + 'Quorvel V2.3 使用说明\r\n')).toBe(true);
  const usageLines = usage.split('\r\n');
  expect(usageLines).toHaveLength(18); // 17 lines, each ending in CR LF
  expect(usageLines[14]).toBe('');
  expect(usageLines[17]).toBe('');
  expect(usageLines[2]).toBe('注意：');
  expect(usageLines[6]).toBe('  4.数字和x、函数之间的乘号可省略，整数次方的“^”可省略，');
  await ok.click();

  await page.getByRole('link', { name: '更新日志' }).click();
  const history = (await boxText.textContent()).split('\r\n');
  expect(history.slice(0, 4)).toEqual(['更新日志', '', 'V2.3 修正函数内多余括号的问题', '\u3000\u3000 实现负号自动处理']);
  expect(history).toHaveLength(13);
  await ok.click();
  await expect(box).toBeHidden();
});

// The window's pure red gives 3.5:1 on its grey; the page's is just dark enough for 4.5:1.
test('the red labels are red with a contrast of 4.5:1', async ({ page }) => {
  await expect(page.locator('#FrmMain')).toHaveCSS('background-color', 'rgb(240, 240, 240)');
  for (const name of ['求导详情', '查看说明', '更新日志']) {
    await expect(page.getByRole('link', { name })).toHaveCSS('color', 'rgb(221, 0, 0)');
  }
  await expect(page.getByText('Quorvel 开发组 出品')).toBeVisible();
});

test('the details panel shows the latest input and its whole result', async ({ page }) => {
  const details = page.getByRole('region', { name: '求导详情 - Quorvel' });
  await expect(details).toBeHidden();
  await page.getByRole('link', { name: '求导详情' }).click();
  await expect(details).toBeVisible();
  await expect(details).toContainText('这里就会显示输入和完整的结果');
  // Practice needs no differentiation: 练习 is the only tab open, and opens when chosen.
  for (const name of ['化简', '过程', '求值', '图像', '核对'])
    await expect(page.getByRole('tab', { name, exact: true })).toBeDisabled();
  await expect(page.locator('#details-input')).toBeHidden();
  const practice = page.getByRole('tab', { name: '练习' });
  await expect(practice).toHaveAttribute('aria-selected', 'false');
  await practice.click();
  await expect(practice).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('#practice-position')).toHaveText('第 1 套 第 1/10 题');

  await differentiate(page, '2x^3');
  await expect(page.locator('#details-input')).toHaveText('2x^3');
  await expect(page.locator('#details-result')).toHaveText('6*x^2');
  const long = 'x*'.repeat(300) + 'x';
  const { result } = await differentiate(page, long);
  expect(result).toBe(cliAnswer(long).result);
  expect(await page.locator('#details-result').textContent()).toBe(result);

  await details.getByRole('button', { name: '关闭' }).click();
  await expect(details).toBeHidden();
});

// A long differentiation shows that it is busy; a newer one supersedes it and
// the older one's answer and notices never appear. The engine differentiates
// every input of the page's limits in well under the busy mark's delay, so
// the first answer is made long by holding back the engine's module for it.
test.describe('a long differentiation', () => {
  test.use({ serviceWorkers: 'block' });

  test('is busy and is superseded by a newer one', async ({ page }) => {
    let held = false;
    await page.route('**/quorvel-engine.wasm', async (route) => {
      if (!held) {
        held = true;
        await new Promise((resolve) => setTimeout(resolve, 2000));
      }
      await route.continue();
    });
    const { input, button, result } = controls(page);
    await input.fill('ln(x)*'.repeat(599) + 'x');
    await button.click();
    await expect(page.getByRole('status')).toHaveText('正在求导……');
    await expect(page.locator('#FrmMain')).toHaveAttribute('aria-busy', 'true');

    const after = (await answers(page)) + 1;
    await input.fill('2x^3');
    await button.click();
    expect(await closeMessagesUntil(page, after)).toEqual([]);
    await expect(result).toHaveValue('6*x^2');
    await expect(page.getByRole('status')).toHaveText('');
    await page.waitForTimeout(3000); // longer than the superseded one would have taken
    await expect(page.getByRole('dialog')).toBeHidden();
    await expect(result).toHaveValue('6*x^2');
  });
});
