// The page as a whole: the engine's answers byte for byte as the command-line
// program gives them, keyboard-only use, a phone's width, an offline reload,
// the size of what a first visit loads, and the screenshots.
import { gzipSync } from 'node:zlib';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { cliAnswers, controls, differentiate, fuzzSeeds, openPage, root, serviceWorkerInCharge, tableLines } from './helpers.mjs';

// Every answer of the page's engine client, in order, for the inputs.
function pageAnswers(page, inputs) {
  return page.evaluate(async (inputs) => {
    const { EngineClient } = await import('./engine-client.js');
    const engine = new EngineClient();
    const answers = [];
    for (const input of inputs) answers.push(await engine.differentiate(input));
    return answers;
  }, inputs);
}

// Numbers that the WebAssembly build reads and writes through its own
// conversions: long decimals, exponent forms, the ends of the double range.
const numberTexts = [
  'x^0.1', '3.14159265358979*x^2', '123456789012345678*x^2', '123456789012345678*x^2*3',
  'x^1.00000000000001', '7.0000000000000001*x^2', '0.000001*x^2', 'x^0.00001', '999999999999999*x^2',
  '1000000000000000*x^2', '(1/3)^x', 'x^(2/7)', '0.1*x^0.3', 'x^99999999999999999999', '1.5^x*2.25',
  '9^(x^0.5)', 'x^2.5/0.0004', 'x^1'.padEnd(340, '0') + '1', '0.' + '0'.repeat(330) + '1*x^2',
];

for (const [label, inputs] of [
  ['bench/table.txt', tableLines()],
  ['the fuzz seeds', fuzzSeeds().map((seed) => seed.text)],
  ['number texts', numberTexts],
]) {
  test(`results and notices are the command line's for ${label}`, async ({ page }) => {
    await openPage(page);
    const expected = cliAnswers(inputs);
    const seen = await pageAnswers(page, inputs);
    inputs.forEach((input, i) => {
      const bytes = (text) => Buffer.from(text, 'utf8').toString('hex');
      expect(bytes(seen[i].result), `result of ${JSON.stringify(input)}`).toBe(bytes(expected[i].result));
      expect(seen[i].notices, `notices of ${JSON.stringify(input)}`).toEqual(expected[i].notices);
    });
  });
}

test('everything is reachable with the keyboard alone', async ({ page }) => {
  await openPage(page);
  const { result, box, boxText } = controls(page);
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.keyboard.type('2x^3');
  await page.keyboard.press('Enter');
  await expect(result).toHaveValue('6*x^2');

  const order = [];
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  expect(order).toEqual(['Command1', 'Text2', 'LabelDetails', 'Label3', 'Label4']);
  await expect(page.locator('#Label4')).not.toHaveCSS('outline-style', 'none');

  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(boxText).toContainText('Quorvel V2.3 使用说明');
  await page.keyboard.press('Enter');
  await expect(box).toBeHidden();
  expect(await focused()).toBe('Label3');

  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  await expect(boxText).toContainText('V1.0 实现基本功能');
  await page.keyboard.press('Escape');
  await expect(box).toBeHidden();

  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(page.locator('#details-result')).toHaveText('6*x^2');
  expect(await focused()).toBe('details-close');
  await page.keyboard.press('Enter');
  await expect(page.locator('#details')).toBeHidden();
  expect(await focused()).toBe('LabelDetails');
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });

  test('the window fits 360 pixels and works by touch', async ({ page }) => {
    await openPage(page);
    const { input, button, result } = controls(page);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(360);
    for (const control of [input, button, result]) {
      const bounds = await control.boundingBox();
      expect(bounds.x).toBeGreaterThanOrEqual(0);
      expect(bounds.x + bounds.width).toBeLessThanOrEqual(360);
      expect(bounds.height).toBeGreaterThanOrEqual(44);
    }
    for (const name of ['求导详情', '查看说明', '更新日志']) {
      const bounds = await page.getByRole('link', { name }).boundingBox();
      expect(bounds.x + bounds.width).toBeLessThanOrEqual(360);
    }
    await input.tap();
    await input.fill('2x^3');
    await button.tap();
    await expect(result).toHaveValue('6*x^2');
  });

  // An on-screen keyboard leaves about the top 300 pixels of the screen.
  test('the input box and the button stay above an on-screen keyboard', async ({ page }) => {
    await page.setViewportSize({ width: 360, height: 300 });
    await openPage(page);
    for (const control of [controls(page).input, controls(page).button]) {
      const bounds = await control.boundingBox();
      expect(bounds.y + bounds.height).toBeLessThanOrEqual(300);
    }
  });
});

test('after the first visit the page works offline', async ({ page, context }) => {
  await openPage(page);
  await serviceWorkerInCharge(page);
  await context.setOffline(true);
  await page.reload();
  await expect(page.getByRole('textbox', { name: '表达式' })).toBeFocused();
  expect(await page.evaluate(() => fetch('not-cached').then(() => 'online', () => 'offline'))).toBe('offline');
  expect(await differentiate(page, '2x^3')).toEqual({ notices: [], result: '6*x^2' });
});

test('the manifest names the program and its icon', async ({ page }) => {
  await openPage(page);
  const href = await page.locator('link[rel="manifest"]').getAttribute('href');
  const manifest = await (await page.request.get(href)).json();
  expect(manifest.name).toBe('Quorvel V2.3');
  expect(manifest.icons[0].src).toBe('quorvel.svg');
  const icon = await page.request.get(manifest.icons[0].src);
  expect(await icon.text()).toBe(readFileSync(join(root, 'ui/quorvel.svg'), 'utf8'));
});

// Several phone browsers add a page to the home screen only with a PNG icon.
test('the manifest\'s PNG icons load at their sizes', async ({ page }) => {
  await openPage(page);
  const href = await page.locator('link[rel="manifest"]').getAttribute('href');
  const manifest = await (await page.request.get(href)).json();
  const pngs = manifest.icons.filter((icon) => icon.type === 'image/png');
  expect(pngs.map((icon) => icon.sizes)).toEqual(['192x192', '512x512']);
  for (const { src, sizes } of pngs) {
    const response = await page.request.get(src);
    expect(response.headers()['content-type']).toBe('image/png');
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, src);
    expect(size, src).toBe(sizes);
  }
  const touchIcon = await page.locator('link[rel="apple-touch-icon"]').getAttribute('href');
  expect(pngs.map((icon) => icon.src)).toContain(touchIcon);
});

// GiNaC's module is not part of it: only the tabs that need it load it, and
// 练习's script with it. Nor is KaTeX (katex/), which the first formula
// loads, with the fonts it uses.
test('the page loads under 200 KB gzip', async () => {
  const site = join(root, 'build-web/site');
  const gzipped = (name) => [name, gzipSync(readFileSync(join(site, name)), { level: 9 }).length];
  const names = readdirSync(site, { withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => entry.name);
  const katex = readdirSync(join(site, 'katex'), { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => gzipped(join(entry.parentPath, entry.name).slice(site.length + 1)));
  const katexTotal = katex.reduce((sum, [, size]) => sum + size, 0);
  console.log(`KaTeX: ${(katexTotal / 1024).toFixed(1)} KB gzip in ${katex.length} files`);
  expect(katex.map(([name]) => name)).toEqual(expect.arrayContaining(['katex/katex.min.js', 'katex/katex.min.css']));
  const onDemand = (name) => name.startsWith('quorvel-ginac.') || name === 'practice-tab.js';
  const sizes = names.filter((name) => !onDemand(name)).map(gzipped);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  const ginac = names.filter(onDemand).map(gzipped);
  console.log(`page size: ${(total / 1024).toFixed(1)} KB gzip (${sizes.map(([n, s]) => `${n} ${s}`).join(', ')})`);
  console.log(`GiNaC's module and 练习: ${ginac.map(([n, s]) => `${n} ${s}`).join(', ')} bytes gzip`);
  expect(ginac.map(([name]) => name).sort()).toEqual(['practice-tab.js', 'quorvel-ginac.js', 'quorvel-ginac.wasm']);
  expect(total).toBeLessThan(200 * 1024);
});

// Written into build output, or into docs/ by `make web-screenshots`.
for (const [name, viewport] of [
  ['web-desktop.png', { width: 720, height: 260 }],
  ['web-phone.png', { width: 360, height: 640 }],
]) {
  test(`screenshots: ${name}`, async ({ browser }, testInfo) => {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1, isMobile: viewport.width < 400 });
    const page = await context.newPage();
    await openPage(page);
    await page.keyboard.press('Enter');
    await expect(controls(page).result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
    await controls(page).input.focus();
    const folder = process.env.QUORVEL_SCREENSHOTS ?? testInfo.outputDir;
    await page.screenshot({ path: join(folder, name) });
    await context.close();
  });
}

test('screenshots: web-details.png', async ({ browser }, testInfo) => {
  const context = await browser.newContext({ viewport: { width: 720, height: 860 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await openPage(page);
  await page.getByRole('link', { name: '求导详情' }).click();
  await controls(page).button.click();
  await expect(controls(page).result).toHaveValue('cos(x)*x^2+2*x*sin(x)');
  await page.getByRole('tab', { name: '图像' }).click();
  await expect(page.locator('#plot')).toHaveAttribute('data-frames', /./);
  const folder = process.env.QUORVEL_SCREENSHOTS ?? testInfo.outputDir;
  await page.screenshot({ path: join(folder, 'web-details.png'), fullPage: true });
  await context.close();
});
