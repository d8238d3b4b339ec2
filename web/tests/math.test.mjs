// Formulas and the keypad: every result of bench/table.txt typeset by KaTeX
// from the LaTeX of the engine's module, and its simplified form from that of
// GiNaC's module, with MathML for
// screen readers and the command line's LaTeX; the details panel's formulas
// where the page shows them, a text past the bound shown as text; the keypad
// typing whole expressions on a phone and absent on the desktop; and the
// formulas after an offline reload.
import { spawnSync } from 'node:child_process';
import { test, expect } from '@playwright/test';
import { cli, cliAnswer, controls, differentiate, openPage, serviceWorkerInCharge, tableLines } from './helpers.mjs';

function cliJson(flags, inputs) {
  const out = spawnSync(cli, ['--json', ...flags, '--', ...inputs], { maxBuffer: 1 << 28 }).stdout;
  return out.toString('utf8').split('\n').slice(0, -1).map((line) => JSON.parse(line));
}

// Asks a worker of the page (the details worker with the engine's module, or
// GiNaC's), one of its own, and typesets with the page's KaTeX: for each
// LaTeX, whether KaTeX threw, whether the MathML is there and the TeX it holds.
async function typesetInPage(page, worker, requests) {
  return page.evaluate(async ([worker, requests]) => {
    const { WorkerClient } = await import('./worker-client.js');
    const { loadKatex, render } = await import('./math.js');
    await loadKatex();
    const client = new WorkerClient(new URL(worker, location.href));
    const answers = [];
    for (const request of requests) answers.push(await client.request(request));
    return answers.map((answer) =>
      (Array.isArray(answer.latex) ? answer.latex : [answer.latex]).map((latex) => {
        if (typeof latex !== 'string' || latex === '') return { latex: null };
        const element = document.createElement('div');
        document.body.append(element);
        try {
          render(element, latex);
        } catch (error) {
          return { latex, error: String(error) };
        }
        const tex = element.querySelector('.katex-mathml math annotation[encoding="application/x-tex"]');
        return { latex, math: element.querySelector('.katex-mathml math') !== null, tex: tex?.textContent };
      }),
    );
  }, [worker, requests]);
}

test('every result of bench/table.txt and its simplified form typeset, with MathML', async ({ page }) => {
  test.setTimeout(180_000);
  await openPage(page);
  const lines = tableLines();
  const expected = cliJson(['--latex'], lines);
  const simplified = cliJson(['--simplify', '--latex'], lines);
  const results = expected.map((answer) => answer.result);
  const [typeset] = await typesetInPage(page, 'details-worker.js', [{ what: 'latex', texts: results }]);
  const forms = await typesetInPage(
    page,
    'ginac-worker.js',
    results.map((result) => ({ what: 'simplify', result })),
  );
  let shown = 0;
  lines.forEach((line, i) => {
    // The result's LaTeX is the command line's, byte for byte; the simplified
    // form depends on how far the search got in its time, so only whether it has one.
    const [form] = forms[i];
    expect(typeset[i].latex, line).toBe(expected[i].latex);
    expect(form.latex === null, line).toBe(simplified[i].latex === null);
    for (const { latex, error, math, tex } of [typeset[i], form]) {
      if (latex === null) continue;
      expect(error, line).toBeUndefined();
      expect(math, line).toBe(true);
      expect(tex, line).toBe(latex);
      ++shown;
    }
  });
  // Only a result with an unknown function or none has no LaTeX.
  expect(shown).toBeGreaterThan(1.8 * lines.length);
});

// Texts as typed are read as the engine reads them: "*" and "^" written out,
// brackets closed; a text that does not read has no LaTeX.
test("the engine's module gives the LaTeX of texts as typed as read", async ({ page }) => {
  await openPage(page);
  const typed = [
    ['2x^3', '2x^{3}'],
    ['sin(2x', '\\sin\\left(2x\\right)'],
    ['X2', 'x^{2}'],
    ['x+', null],
    ['foo(x)', null],
  ];
  const answer = await page.evaluate(async (texts) => {
    const { WorkerClient } = await import('./worker-client.js');
    const details = new WorkerClient(new URL('details-worker.js', location.href));
    return details.request({ what: 'latex', texts, typed: true });
  }, typed.map(([text]) => text));
  expect(answer.latex).toEqual(typed.map(([, latex]) => latex));
});

// The formula elements of the details panel that hold KaTeX's MathML.
function formula(page, selector) {
  return page.locator(selector);
}

async function expectTypeset(locator, tex) {
  await expect(locator).toHaveAttribute('data-state', 'typeset');
  await expect(locator).toBeVisible();
  await expect(locator.locator('.katex-mathml math annotation')).toHaveText(tex);
}

async function showInDetails(page, input) {
  await openPage(page);
  await page.getByRole('link', { name: '求导详情' }).click();
  await differentiate(page, input);
  await expect(page.locator('#details-input')).toHaveText(input);
}

test('the panel typesets its texts without GiNaC module', async ({ page }) => {
  const input = 'sin(x)*x^2/(x+1)';
  const { result, latex } = cliJson(['--latex'], [input])[0];
  // GiNaC's module cannot load: the formulas of the result, the input and the
  // steps come from the engine's module all the same.
  await page.route('**/quorvel-ginac.*', (route) => route.abort());
  await showInDetails(page, input);
  await expectTypeset(formula(page, '#details-result-formula'), latex);
  await expectTypeset(formula(page, '#details-input-formula'), '\\frac{\\sin x\\cdot x^{2}}{x+1}');
  await expect(page.locator('#details-result')).toHaveText(result);
  await expect(page.locator('#steps-copy')).toBeEnabled();
  await expectTypeset(
    page.locator('#steps details.step').first().locator(':scope > .formula'),
    `\\left(\\frac{\\sin x\\cdot x^{2}}{x+1}\\right)' = ${latex}`,
  );
  await page.unroute('**/quorvel-ginac.*');

  await page.getByRole('tab', { name: '化简', exact: true }).click();
  const simplified = cliJson(['--simplify', '--latex'], [input])[0];
  await expectTypeset(formula(page, '#simplify-formula'), simplified.latex);

  // 过程: (text)′ = result under every step's heading.
  await page.getByRole('tab', { name: '过程', exact: true }).click();
  const steps = page.locator('#steps details.step');
  await expect(page.locator('#steps-copy')).toBeEnabled();
  const count = await steps.count();
  expect(count).toBeGreaterThan(3);
  for (let i = 0; i < count; ++i) {
    await expectTypeset(steps.nth(i).locator(':scope > .formula'), /^\\left\(.*\\right\)' = .+$/);
  }
  await expectTypeset(steps.first().locator(':scope > .formula'), `\\left(\\frac{\\sin x\\cdot x^{2}}{x+1}\\right)' = ${latex}`);

  // 求值: f as typed, and the order picked in the table.
  await page.getByRole('tab', { name: '求值', exact: true }).click();
  await expectTypeset(formula(page, '#values-function'), 'f(x) = \\frac{\\sin x\\cdot x^{2}}{x+1}');
  await expect(formula(page, '#order-formula')).toBeHidden();
  await page.locator('#orders tbody tr').nth(1).click();
  await expect(page.locator('#order-text')).not.toHaveValue('');
  await expectTypeset(formula(page, '#order-formula'), /^f\^\{\(3\)\}\(x\) = .+/);

  // 核对: the answer as read, while it is typed; none for a text that does not read.
  await page.getByRole('tab', { name: '核对', exact: true }).click();
  const answer = page.getByRole('textbox', { name: '你的答案' });
  await answer.fill('2x*cos(x^2');
  await expectTypeset(formula(page, '#answer-formula'), '2x\\cos\\left(x^{2}\\right)');
  await answer.press('End');
  await page.keyboard.type('+');
  await expect(formula(page, '#answer-formula')).toHaveAttribute('data-state', 'unread');
  await expect(formula(page, '#answer-formula')).toBeHidden();
  await answer.fill('');
  await expect(formula(page, '#answer-formula')).toHaveAttribute('data-state', 'empty');
});

test('a text past the window\'s typesetting bound stays text, with the window\'s line that says why', async ({ page }) => {
  const input = 'sin(x)*'.repeat(40) + 'x';
  const { result } = cliAnswer(input);
  expect(result.length).toBeGreaterThan(4096);
  await showInDetails(page, input);
  await page.getByRole('tab', { name: '化简', exact: true }).click();
  await expectTypeset(formula(page, '#details-input-formula'), /\\sin x/);
  const long = formula(page, '#details-result-formula');
  await expect(long).toHaveAttribute('data-state', 'long');
  await expect(long).toHaveText(`这个式子太长，不排版：它有 ${result.length} 个字符，超过排版的上限 4096 个字符。`);
  await expect(page.locator('#details-result')).toHaveText(result);
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });

  // Each key tapped in turn, with the box's text after it.
  const typing = [
    ['sin', 'sin()'],
    ['e 的乘方', 'sin(exp())'],
    ['x', 'sin(exp(x))'],
    ['光标右移', 'sin(exp(x))'],
    ['光标右移', 'sin(exp(x))'],
    ['除号', 'sin(exp(x))/'],
    ['根号', 'sin(exp(x))/sqrt()'],
    ['ln', 'sin(exp(x))/sqrt(ln())'],
    ['x', 'sin(exp(x))/sqrt(ln(x))'],
    ['光标右移', 'sin(exp(x))/sqrt(ln(x))'],
    ['光标右移', 'sin(exp(x))/sqrt(ln(x))'],
    ['乘方', 'sin(exp(x))/sqrt(ln(x))^'],
    ['括号', 'sin(exp(x))/sqrt(ln(x))^()'],
    ['cos', 'sin(exp(x))/sqrt(ln(x))^(cos())'],
    ['圆周率', 'sin(exp(x))/sqrt(ln(x))^(cos(pi))'],
    ['删除前一个字符', 'sin(exp(x))/sqrt(ln(x))^(cos(p))'],
    ['删除前一个字符', 'sin(exp(x))/sqrt(ln(x))^(cos())'],
    ['tan', 'sin(exp(x))/sqrt(ln(x))^(cos(tan()))'],
    ['x', 'sin(exp(x))/sqrt(ln(x))^(cos(tan(x)))'],
    ['光标左移', 'sin(exp(x))/sqrt(ln(x))^(cos(tan(x)))'],
    ['删除前一个字符', 'sin(exp(x))/sqrt(ln(x))^(cos(tanx)))'],
  ];

  test('the keypad types a whole expression at the cursor', async ({ page }) => {
    await openPage(page);
    const { input, button, result } = controls(page);
    const keypad = page.getByRole('toolbar', { name: '公式键盘' });
    await expect(keypad).toBeVisible();
    await input.fill('');
    for (const [name, text] of typing) {
      await keypad.getByRole('button', { name, exact: true }).tap();
      await expect(input, name).toHaveValue(text);
      // The box keeps the focus, and with it the phone's own keyboard.
      await expect(input).toBeFocused();
    }
    await page.keyboard.type('(');
    await expect(input).toHaveValue('sin(exp(x))/sqrt(ln(x))^(cos(tan(x)))');
    await button.tap();
    await expect(result).toHaveValue(cliAnswer('sin(exp(x))/sqrt(ln(x))^(cos(tan(x)))').result);

    // A selection is replaced by a key, or wrapped by a key with brackets.
    await input.fill('x^2');
    await input.evaluate((box) => box.setSelectionRange(0, 3));
    await keypad.getByRole('button', { name: 'sin', exact: true }).tap();
    await expect(input).toHaveValue('sin(x^2)');
    await input.evaluate((box) => box.setSelectionRange(4, 7));
    await keypad.getByRole('button', { name: '圆周率' }).tap();
    await expect(input).toHaveValue('sin(pi)');
  });

  test('the keypad is reached by Tab, hides, and serves the answer box', async ({ page }) => {
    await openPage(page);
    const keypad = page.getByRole('toolbar', { name: '公式键盘' });
    const { input } = controls(page);
    const keys = await keypad.getByRole('button').evaluateAll((buttons) =>
      buttons.map((b) => b.getAttribute('aria-label') ?? b.textContent),
    );
    expect(keys).toEqual(['x', '乘方', '根号', '括号', '除号', 'sin', 'cos', 'tan', 'ln', 'e 的乘方', '圆周率',
      '光标左移', '光标右移', '删除前一个字符', '隐藏']);
    // Tab goes from the box to the first key; Enter there types into the box.
    await input.fill('');
    await page.keyboard.press('Tab');
    await expect(keypad.getByRole('button', { name: 'x', exact: true })).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(input).toHaveValue('x');
    await expect(keypad).toBeVisible();

    await keypad.getByRole('button', { name: '隐藏' }).tap();
    await expect(keypad).toBeHidden();
    await expect(input).toBeFocused();

    // The 核对 answer box has it too; the answer typed shows as read.
    await page.getByRole('link', { name: '求导详情' }).tap();
    await differentiate(page, 'x^2', { press: (c) => c.button.tap() });
    await page.getByRole('tab', { name: '核对', exact: true }).tap();
    const answer = page.getByRole('textbox', { name: '你的答案' });
    await answer.tap();
    await expect(keypad).toBeVisible();
    await keypad.getByRole('button', { name: 'x', exact: true }).tap();
    await page.keyboard.type('2');
    await keypad.getByRole('button', { name: '乘方', exact: true }).tap();
    await expect(answer).toHaveValue('x2^');
    await keypad.getByRole('button', { name: '删除前一个字符' }).tap();
    await expect(answer).toHaveValue('x2');
    await expectTypeset(page.locator('#answer-formula'), 'x^{2}');
    // Focus elsewhere hides it.
    await page.getByRole('tab', { name: '核对', exact: true }).focus();
    await expect(keypad).toBeHidden();
  });
});

test('no keypad on the desktop', async ({ page }) => {
  await openPage(page);
  await expect(page.getByRole('toolbar', { name: '公式键盘' })).toBeHidden();
  await page.getByRole('link', { name: '求导详情' }).click();
  await differentiate(page, 'x^2');
  await page.getByRole('tab', { name: '核对', exact: true }).click();
  await page.getByRole('textbox', { name: '你的答案' }).focus();
  await expect(page.getByRole('toolbar', { name: '公式键盘' })).toBeHidden();
});

test('after an offline reload the formulas are typeset with KaTeX fonts from the cache', async ({ page, context }) => {
  await openPage(page);
  await serviceWorkerInCharge(page);
  // GiNaC's module is kept once a tab has fetched it, online.
  await page.getByRole('link', { name: '求导详情' }).click();
  await differentiate(page, 'x^2');
  await page.getByRole('tab', { name: '核对', exact: true }).click();
  await page.getByRole('textbox', { name: '你的答案' }).fill('x');
  await expect(page.locator('#answer-formula')).toHaveAttribute('data-state', 'typeset');

  await context.setOffline(true);
  await page.reload();
  await expect(controls(page).input).toBeFocused();
  await page.getByRole('link', { name: '求导详情' }).click();
  const input = 'sqrt(x)/ln(x)';
  await differentiate(page, input);
  await page.getByRole('tab', { name: '化简', exact: true }).click();
  await expectTypeset(page.locator('#details-result-formula'), cliJson(['--latex'], [input])[0].latex);
  // Every face of KaTeX loads offline, those that no formula used online too.
  const fonts = await page.evaluate(() =>
    Promise.all(
      [...document.fonts]
        .filter((face) => face.family.startsWith('KaTeX'))
        .map((face) => face.load().then(() => 'loaded', () => `${face.family} ${face.style} ${face.weight} failed`)),
    ),
  );
  expect(fonts).toHaveLength(20);
  expect(fonts.filter((status) => status !== 'loaded')).toEqual([]);
});
