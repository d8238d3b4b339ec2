// The details panel's tabs, as the desktop's details window has them: their
// order and the keyboard, and each tab's content against the command-line
// program's answers for the same flags, byte for byte: 过程 (--steps), 求值
// (--order N --at A), 化简 (--simplify --latex) and 核对 (--check); the plot's
// moves and readout; GiNaC's module loaded only for the tabs that need it;
// and a phone's width.
import { spawnSync } from 'node:child_process';
import { test, expect } from '@playwright/test';
import { cli, differentiate, openPage } from './helpers.mjs';

// quorvel-cli's standard output for the flags and one expression, whatever
// its exit status (--check gives the verdict's).
function cliOutput(flags, input) {
  return spawnSync(cli, [...flags, '--', input], { maxBuffer: 1 << 28 }).stdout.toString('utf8');
}

function cliJson(flags, input) {
  return JSON.parse(cliOutput(['--json', ...flags], input));
}

// Opens the details panel and differentiates the input through the main window,
// until the result's formula, above the tabs, is there or known to be none.
async function showInDetails(page, input) {
  await openPage(page);
  await page.getByRole('link', { name: '求导详情' }).click();
  await differentiate(page, input);
  await expect(page.locator('#details-input')).toHaveText(input);
  if ((await page.locator('#details-result').textContent()) !== '')
    await expect(page.locator('#details-result-formula')).toHaveAttribute('data-state', /typeset|unread|long/);
}

const tab = (page, name) => page.getByRole('tab', { name, exact: true });

async function openTab(page, name) {
  await tab(page, name).click();
  await expect(tab(page, name)).toHaveAttribute('aria-selected', 'true');
}

test('the tabs come in the desktop order and the keyboard moves between them', async ({ page }) => {
  await showInDetails(page, '2x^3');
  const names = await page.getByRole('tab').allTextContents();
  expect(names).toEqual(['化简', '过程', '求值', '图像', '核对', '练习']);
  await expect(tab(page, '过程')).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByRole('tabpanel')).toHaveCount(1);

  // Tab reaches the selected tab after the copy button; the arrows, Home and End move.
  await page.locator('#details-copy').focus();
  await page.keyboard.press('Tab');
  await expect(tab(page, '过程')).toBeFocused();
  for (const [key, name] of [
    ['ArrowRight', '求值'],
    ['ArrowRight', '图像'],
    ['ArrowRight', '核对'],
    ['End', '练习'],
    ['ArrowRight', '化简'],
    ['ArrowLeft', '练习'],
    ['ArrowLeft', '核对'],
    ['Home', '化简'],
    ['ArrowLeft', '练习'],
    ['ArrowLeft', '核对'],
  ]) {
    await page.keyboard.press(key);
    await expect(tab(page, name)).toBeFocused();
    await expect(tab(page, name)).toHaveAttribute('aria-selected', 'true');
    await expect(page.getByRole('tabpanel', { name })).toBeVisible();
  }
  // Only the selected tab is in the Tab order; the next Tab goes into its panel.
  await page.keyboard.press('Tab');
  await expect(page.getByRole('textbox', { name: '你的答案' })).toBeFocused();
});

// The steps as the panel shows them, one line each, indented as --steps writes them.
function shownSteps(page) {
  return page.locator('#steps').evaluate((tree) => {
    const lines = [];
    const walk = (node, depth) => {
      for (const child of node.children) {
        if (child.matches('p.step-line')) lines.push(child.textContent);
        if (!child.matches('details.step')) continue;
        const indent = ' '.repeat(2 * depth);
        lines.push(indent + child.querySelector(':scope > summary').textContent);
        for (const item of child.querySelectorAll(':scope > ul > li')) lines.push(`${indent}  ${item.textContent}`);
        walk(child, depth + 1);
      }
    };
    walk(tree, 0);
    return lines.map((line) => `${line}\n`).join('');
  });
}

const stepInputs = [
  'sin(x)*x^2',
  'x^x',
  '(x^2+1)/(x^3-2*x+5)+sqrt(x^2+4*x+1)',
  'arctan((1-x^2)/(1+x^2))+arcsin(x/2)*sqrt(4-x^2)',
  'foo(x)*x',
];

for (const input of stepInputs) {
  test(`过程 lists the command line's steps for ${input}`, async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await showInDetails(page, input);
    const plain = cliOutput(['--steps'], input);
    const json = cliJson(['--steps'], input);
    // Everything after the result, the 化简得 line too when the command line
    // writes one. Its form is the one the search found in its time, which may
    // differ from one run to the next: the page's must be there, and be the
    // derivative as the command line checks an answer.
    const closing = /化简得 ([^\n]*)\n$/;
    const expected = plain.slice(plain.indexOf('\n') + 1);
    await expect(page.locator('#steps-copy')).toBeEnabled();
    if (closing.test(expected)) await expect(page.locator('#steps > p.step-line').last()).toHaveText(/^化简得 /);
    const shown = await shownSteps(page);
    expect(shown.replace(closing, '')).toBe(expected.replace(closing, ''));
    expect(closing.test(shown)).toBe(closing.test(expected));
    if (closing.test(shown)) {
      const form = shown.match(closing)[1];
      expect(cliOutput(['--check', form], input).split('\t')[0], form).toBe('正确');
    }
    // Numbered and nested as the engine numbers them.
    const headings = await page.locator('#steps summary').allTextContents();
    expect(headings.map((h) => h.split(' ')[0])).toEqual(json.steps.map((s) => s.number));
    const depths = await page.locator('#steps details').evaluateAll((entries) =>
      entries.map((e) => {
        let depth = 0;
        for (let node = e; node.matches('details.step'); node = node.parentElement) ++depth;
        return depth;
      }),
    );
    expect(depths).toEqual(json.steps.map((s) => s.depth));
    await page.locator('#steps-copy').click();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(shown);
  });
}

test('过程 folds a step and says when there is none', async ({ page }) => {
  await showInDetails(page, 'sin(x)*x^2');
  const first = page.locator('#steps > details').first();
  const substep = first.locator(':scope > details').first();
  await expect(substep).toBeVisible();
  await first.locator(':scope > summary').click();
  await expect(substep).toBeHidden();
  await first.locator(':scope > summary').press('Enter');
  await expect(substep).toBeVisible();

  await differentiate(page, '7');
  await expect(page.locator('#steps')).toHaveText('没有求导步骤：结果 0 不需要用求导法则');
  await expect(page.locator('#steps-copy')).toBeDisabled();
});

const valueCases = [
  ['sin(x)*x^2', '1'],
  ['exp(-x^2/2)*cos(3*x)/sqrt(1+x^2)', '0.5'],
  ['x^x', 'pi/4'],
  ['1/x', '0'],
  ['ln(x)*exp(2x)', '-2'],
  ['(x+1)^3', '3/2'],
  ['x*x*x*x*x*x*x*x', '1'],
];

for (const [input, point] of valueCases) {
  test(`求值 gives the command line's orders and values for ${input} at ${point}`, async ({ page }) => {
    await showInDetails(page, input);
    const json = cliJson(['--order', '10', '--at', point], input);
    const values = cliOutput(['--order', '10', '--at', point], input).trimEnd().split('\t').slice(1);
    await openTab(page, '求值');
    await page.getByRole('textbox', { name: 'a', exact: true }).fill(point);
    await expect(page.locator('#values-progress')).toBeHidden();
    await expect(page.locator('#value')).toHaveText(values[0]);
    await expect(page.locator('#slope')).toHaveText(values[1]);
    // As in the desktop's table, no order follows an empty one (the engine gave up on it).
    const empty = json.orders.indexOf('') + 1 || Infinity;
    const rows = page.locator('#orders tbody tr');
    for (let n = 2; n <= 10; ++n) {
      const row = rows.nth(n - 2);
      await expect(row.locator('td').nth(0)).toHaveText(`${n} 阶`);
      // The empty one says why in place of its text, and has no value. Where
      // the command line has no value for a text that cannot be read, the page says why.
      const value = values[n] === '无定义' ? /^(无定义|无法求值：.+)$/ : values[n];
      await expect(row.locator('td').nth(2)).toHaveText(n < empty ? value : '');
      if (n === empty && json.notices.includes('表达式过长'))
        await expect(row.locator('td').nth(1)).toHaveText('（没有这一阶：上一阶导数超过引擎求导的上限 32767 个字符）');
      await row.click();
      await expect(page.locator('#order-text')).toHaveValue(n <= empty ? json.orders[n - 1] : '');
    }
  });
}

const tangentCases = [
  ['sin(x)', '0', 'y = x'],
  ['x^2', '0', 'y = 0'],
  ['x^2', '1', 'y = 2*(x-1)+1'],
  ['x^2', '-1', 'y = -2*(x+1)+1'],
  ['-x', '2', 'y = -(x-2)-2'],
  ['x^3', '1/2', 'y = 0.75*(x-0.5)+0.125'],
];

test('求值 writes the tangent and refuses a point that is not a number', async ({ page }) => {
  await showInDetails(page, '2x');
  await openTab(page, '求值');
  const point = page.getByRole('textbox', { name: 'a', exact: true });
  for (const [input, a, tangent] of tangentCases) {
    await differentiate(page, input);
    await point.fill(a);
    await expect(page.locator('#tangent')).toHaveText(tangent);
  }
  // A text that cannot be read says why in place of its values, as the desktop's tab does.
  await differentiate(page, 'foo(x)');
  await point.fill('1');
  await expect(page.locator('#value')).toHaveText('无法求值：未知的函数名“foo”');
  await expect(page.locator('#slope')).toHaveText('无法求值：结果中含有“?”：式子里有引擎不认识的函数');
  await expect(page.locator('#tangent')).toHaveText('无法求值：未知的函数名“foo”');
  await point.fill('x+1');
  await expect(page.locator('#point-note')).toHaveText('a 要是一个数，或不含 x 的式子，例如 3/2、pi/4');
  await expect(page.locator('#value')).toHaveText('');
});

// The plot's view, as the tab last drew it.
const plotView = (page) => page.locator('#plot').evaluate((c) => JSON.parse(c.dataset.view));

test('图像 draws f, f′ and the picked order, and pans, zooms and reads out', async ({ page }) => {
  await showInDetails(page, 'x^3');
  await openTab(page, '图像');
  const plot = page.getByRole('img', { name: '函数与导函数的图像' });
  await expect(plot).toHaveAttribute('data-frames', /./);
  await expect(plot).toHaveAttribute('data-curves', '2');
  const home = await plotView(page);
  expect([home.xMin, home.xMax]).toEqual([-10, 10]);

  // The formulas above the tabs may have pushed the plot below the fold.
  await plot.scrollIntoViewIfNeeded();
  const box = await plot.boundingBox();
  const width = async () => {
    const view = await plotView(page);
    return view.xMax - view.xMin;
  };
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 4, box.y + box.height / 2, { steps: 4 });
  await page.mouse.up();
  await expect.poll(async () => (await plotView(page)).xMin).toBeCloseTo(home.xMin + 5, 6);
  expect((await plotView(page)).yMin).toBeCloseTo(home.yMin, 6);

  await page.getByRole('button', { name: '复原' }).click();
  await expect.poll(() => plotView(page)).toEqual(home);
  await page.getByRole('button', { name: '放大' }).click();
  await expect.poll(width).toBeCloseTo(20 / 1.25, 9);
  // Clicking the buttons may have scrolled the plot.
  const zoomBox = await plot.boundingBox();
  await page.mouse.move(zoomBox.x + zoomBox.width / 2, zoomBox.y + zoomBox.height / 2);
  await page.mouse.wheel(0, 100);
  await expect.poll(width).toBeCloseTo((20 / 1.25) * 1.2, 9);
  await plot.focus();
  await page.keyboard.press('0');
  await expect.poll(() => plotView(page)).toEqual(home);
  await page.keyboard.press('ArrowRight');
  await expect.poll(async () => (await plotView(page)).xMin).toBeCloseTo(-8, 9);
  await page.keyboard.press('0');
  await expect.poll(() => plotView(page)).toEqual(home);

  // The readout: x and each curve's value there.
  const readBox = await plot.boundingBox();
  await page.mouse.move(readBox.x + readBox.width * 0.75, readBox.y + readBox.height / 2);
  await expect(plot).toHaveAttribute('data-readout', /^x = /);
  const readout = (await plot.getAttribute('data-readout')).split('\n');
  const x = Number(readout[0].slice('x = '.length));
  expect(readout[1]).toMatch(/^f\(x\) = /);
  expect(Number(readout[1].split(' = ')[1])).toBeCloseTo(x ** 3, 2);
  expect(Number(readout[2].split(' = ')[1])).toBeCloseTo(3 * x ** 2, 3);
  // x to the hundredth that a pixel of the opening view resolves, and 0 as 0 after a pan.
  expect(readout[0]).toMatch(/^x = -?\d+(\.\d{1,2})?$/);
  const rounded = await page.evaluate(async () => {
    const { WorkerClient } = await import('./worker-client.js');
    const details = new WorkerClient(new URL('details-worker.js', location.href));
    const size = [640, 400];
    await details.request({ what: 'curves', input: 'x', result: '1', order: 0, orderText: '', size });
    const readout = async (view, x) => {
      await details.request({ what: 'plotMove', how: 'to', by: [...view, -10, 10], size });
      const answer = await details.request({ what: 'plotReadout', x, size });
      return { x: answer.x, text: answer.lines[0].slice('x = '.length) };
    };
    return [await readout([-9.5, 10.5], 1.77636e-15), await readout([-10, 10], 1.23456)];
  });
  expect(rounded).toEqual([
    { x: 0, text: '0' },
    { x: 1.23, text: '1.23' },
  ]);

  // The picture, saved as a PNG and copied.
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: '保存图片…' }).click();
  expect((await download).suggestedFilename()).toBe('图像.png');
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.getByRole('button', { name: '复制图片' }).click();
  await expect
    .poll(() => page.evaluate(async () => (await navigator.clipboard.read())[0]?.types ?? []))
    .toContain('image/png');
  // And as SVG, with the curves and the legend as drawn.
  const svg = await page.evaluate(async () => (await (await navigator.clipboard.read())[0].getType('image/svg+xml')).text());
  expect(svg).toMatch(/^<svg [^>]*width="\d+"/);
  expect(svg).toContain('stroke="rgb(31 119 180)"');
  expect(svg).toContain('>f′(x) = 3*x^2</text>');

  // The row picked in 求值 is the third curve.
  await openTab(page, '求值');
  await page.locator('#orders tbody tr').nth(0).click();
  await openTab(page, '图像');
  await expect(plot).toHaveAttribute('data-curves', '3');
});

const checkCases = [
  ['sin(x)*x^2', 'x^2*cos(x)+2x*sin(x)'],
  ['sin(x)*x^2', 'x^2cos(x)+2xsin(x)'],
  ['sin(x^2)', 'cos(x^2)'],
  ['x^3', '3x^2+1'],
  ['x^2', '-2x'],
  ['ln(x)', ''],
  ['sin(x)^2', 'sin(2x)'],
  ['sqrt(x)', '1/(2*sqrt(x))'],
];

for (const [input, answer] of checkCases) {
  test(`核对 gives the command line's verdict for ${input} against ${answer || 'nothing'}`, async ({ page }) => {
    await showInDetails(page, input);
    const [verdict, detail] = cliOutput(['--check', answer], input).trimEnd().split('\t');
    const { check } = cliJson(['--check', answer], input);
    await openTab(page, '核对');
    await page.getByRole('textbox', { name: '你的答案' }).fill(answer);
    await page.getByRole('textbox', { name: '你的答案' }).press('Enter');
    await expect(page.locator('#verdict')).toHaveText(verdict);
    await expect(page.locator('#check-detail')).toHaveText(detail);
    const warnings = page.locator('#answer-warnings');
    if (check.warnings.length === 0) {
      await expect(warnings).toBeHidden();
    } else {
      await expect(warnings).toContainText('答案提示：');
      for (const w of check.warnings) {
        await expect(warnings).toContainText(w.message);
        await expect(warnings).toContainText(w.suggestion);
      }
    }
    // A changed answer forgets the verdict.
    await page.getByRole('textbox', { name: '你的答案' }).press('End');
    await page.keyboard.type(' ');
    await expect(page.locator('#verdict')).toBeHidden();
  });
}

const simplifyInputs = ['sin(x)*x^2', 'x^2/(x+1)', '(x+1)^3', 'sin(x)^2', 'x^x', 'exp(-x^2/2)*cos(3*x)/sqrt(1+x^2)'];

for (const input of simplifyInputs) {
  test(`化简 gives the command line's form and LaTeX for ${input}`, async ({ page }) => {
    await showInDetails(page, input);
    const expected = cliJson(['--simplify', '--latex'], input);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await openTab(page, '化简');
    await expect(page.locator('#simplify-form')).toHaveValue(expected.simplified);
    await expect(page.locator('#simplify-latex')).toHaveValue(expected.latex);
    await expect(page.locator('#simplify-status')).not.toHaveText('正在化简…');
    await expect(page.getByRole('button', { name: '复制 LaTeX' })).toBeEnabled();
    // The form's MathML, as quorvel-cli --simplify --mathml writes it.
    await page.getByRole('button', { name: '复制 MathML' }).click();
    await expect
      .poll(() => page.evaluate(() => navigator.clipboard.readText()))
      .toBe(cliJson(['--simplify', '--mathml'], input).mathml);
  });
}

// The reason is the command line's "simplifiedSkipped", word for word.
const unsimplified = [
  ['an unknown function', 'foo(x)'],
  ['an empty result', 'x*'],
  ['a result that is no whole expression', 'x^'],
  // The page refuses inputs deep enough for a result nested past the bound.
  ['a result longer than 65536 characters', 'sin('.repeat(170) + 'x' + ')'.repeat(170)],
];
for (const [what, input] of unsimplified) {
  test(`化简 says why it cannot simplify ${what}`, async ({ page }) => {
    await showInDetails(page, input);
    await openTab(page, '化简');
    const expected = cliJson(['--simplify'], input);
    expect(expected.simplifiedSkipped).toBeTruthy();
    await expect(page.locator('#simplify-status')).toHaveText(expected.simplifiedSkipped);
    await expect(page.locator('#simplify-form')).toHaveValue('');
    await expect(page.getByRole('button', { name: '复制', exact: true })).toBeDisabled();
  });
}

// The panel opens on 过程, so its closing line loads the module with the
// panel; the main window's differentiations and its formulas do not.
test("GiNaC's module loads only when 化简, 核对 or 过程 is first opened", async ({ page }) => {
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  const ginacFetched = () => fetched.filter((path) => path.includes('quorvel-ginac'));
  await openPage(page);
  await differentiate(page, 'x^3*sin(x)');
  await differentiate(page, 'ln(x)/x');
  expect(ginacFetched()).toEqual([]);
  await page.getByRole('link', { name: '求导详情' }).click();
  await expect(page.locator('#details-result-formula')).toHaveAttribute('data-state', 'typeset');
  await expect(page.locator('#steps-copy')).toBeEnabled();
  await expect(page.locator('#steps > p.step-line').last()).toHaveText(/^化简得 /);
  expect(ginacFetched()).toContain('/quorvel-ginac.wasm');
  for (const name of ['求值', '图像', '核对']) await openTab(page, name);
  await page.getByRole('textbox', { name: '你的答案' }).fill('1/x^2-ln(x)/x^2');
  await page.getByRole('button', { name: '核对', exact: true }).click();
  await expect(page.locator('#verdict')).toHaveText('正确');
  // Fetched once, and kept.
  expect(ginacFetched().filter((path) => path.endsWith('.wasm'))).toHaveLength(1);
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });

  test('the tabs fit 360 pixels and work by touch', async ({ page }) => {
    await showInDetails(page, 'sin(x)*x^2');
    for (const name of ['化简', '过程', '求值', '图像', '核对', '练习']) {
      const bounds = await tab(page, name).boundingBox();
      expect(bounds.x).toBeGreaterThanOrEqual(0);
      expect(bounds.x + bounds.width).toBeLessThanOrEqual(360);
      expect(bounds.height).toBeGreaterThanOrEqual(44);
    }
    for (const name of ['过程', '求值', '图像', '核对', '练习', '化简']) {
      await tab(page, name).tap();
      await expect(page.getByRole('tabpanel', { name })).toBeVisible();
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(360);
    }
    await tab(page, '图像').tap();
    const plot = page.getByRole('img', { name: '函数与导函数的图像' });
    await expect(plot).toHaveAttribute('data-frames', /./);
    const width = async () => {
      const view = await plotView(page);
      return view.xMax - view.xMin;
    };
    const before = await width();
    await page.getByRole('button', { name: '缩小' }).tap();
    await expect.poll(width).toBeCloseTo(before * 1.25, 9);
  });
});
