// The 练习 tab: a set's problems are the command line's for the same topic,
// level and number (quorvel-cli --exercises 10 --topic T --level L --seed S),
// and its answers are right by the page's own check; wrong answers are told
// as --check tells them; the count follows the session's rules; 看过程 lists
// the command line's --steps; a change of topic, level or number starts that
// set; the tab's script and GiNaC's module load when it is first opened; and
// a phone's width, with the keypad.
import { spawnSync } from 'node:child_process';
import { test, expect } from '@playwright/test';
import { cli, differentiate, openPage, serviceWorkerInCharge } from './helpers.mjs';

function cliOutput(args) {
  return spawnSync(cli, args, { maxBuffer: 1 << 28 }).stdout.toString('utf8');
}

// The command line's set: [{ problem, answer }], its answers simplified.
function cliSet(topic, level, seed) {
  const args = ['--json', '--exercises', '10', '--topic', topic, '--level', String(level), '--seed', String(seed)];
  return JSON.parse(cliOutput(args)).exercises;
}

// --check's verdict and explanation of an answer to a problem.
function cliCheck(problem, answer) {
  return cliOutput(['--check', answer, '--', problem]).replace(/\n$/, '').split('\t');
}

function controls(page) {
  return {
    topic: page.getByLabel('题型'),
    level: page.getByLabel('难度'),
    set: page.getByLabel('第几套'),
    position: page.locator('#practice-position'),
    problem: page.locator('#practice-problem'),
    problemFormula: page.locator('#practice-problem-formula'),
    answer: page.getByRole('textbox', { name: '你的答案' }),
    check: page.getByRole('button', { name: '核对', exact: true }),
    verdict: page.locator('#practice-verdict'),
    detail: page.locator('#practice-detail'),
    count: page.locator('#practice-count'),
    showSteps: page.getByRole('button', { name: '看过程' }),
    steps: page.locator('#practice-steps'),
    next: page.getByRole('button', { name: '下一题' }),
  };
}

// The details panel shows its tabs after a differentiation; then 练习.
async function openTab(page) {
  await openPage(page);
  await page.getByRole('link', { name: '求导详情' }).click();
  await differentiate(page, 'x^2');
  await page.getByRole('tab', { name: '练习' }).click();
  return controls(page);
}

// The tab with its first set shown.
async function openPractice(page) {
  const c = await openTab(page);
  await expect(c.position).toHaveText('第 1 套 第 1/10 题');
  return c;
}

// Chooses the set, as a user would, and waits for its first problem.
async function choose(c, topic, level, seed) {
  await c.topic.selectOption(topic);
  await c.level.selectOption(String(level));
  await c.set.fill(String(seed));
  await c.set.press('Tab');
  await expect(c.position).toHaveText(`第 ${seed} 套 第 1/10 题`);
}

async function answer(c, text) {
  await c.answer.fill(text);
  await c.answer.press('Enter');
  await expect(c.verdict).toBeVisible();
}

test('the choices are the library\'s topics and levels, and the first set is shown', async ({ page }) => {
  const c = await openPractice(page);
  await expect(c.topic.locator('option')).toHaveText([
    '幂函数与多项式', '积的求导', '商的求导', '复合函数', '三角函数', '指数与对数', '反三角函数', '幂指函数', '综合',
  ]);
  await expect(c.level.locator('option')).toHaveText(['1', '2', '3']);
  await expect(c.set).toHaveValue('1');
  await expect(c.problem).toHaveText(cliSet('幂函数与多项式', 1, 1)[0].problem);
  await expect(c.problemFormula).toHaveAttribute('data-state', 'typeset');
  await expect(c.count).toHaveText('已做 0 题，正确 0 题');
});

// One problem answered in turn: each answer's verdict and explanation are
// --check's, and the count after it the session's.
test('answers are checked as --check checks them, and counted', async ({ page }) => {
  const c = await openPractice(page);
  await choose(c, '积的求导', 2, 7);
  const [{ problem, answer: right }, second] = cliSet('积的求导', 2, 7);
  await expect(c.problem).toHaveText(problem);
  for (const [typed, verdict, count] of [
    // One that cannot be judged is no attempt.
    ['foo(', '无法判断', '已做 0 题，正确 0 题'],
    [`-(${right})`, '错误', '已做 1 题，正确 0 题'],
    [`2*(${right})`, '错误', '已做 1 题，正确 0 题'],
    [right, '正确', '已做 1 题，正确 1 题'],
    // Right again is the same problem, not another one.
    [right, '正确', '已做 1 题，正确 1 题'],
  ]) {
    await answer(c, typed);
    const [cliVerdict, cliDetail] = cliCheck(problem, typed);
    expect(cliVerdict, typed).toBe(verdict);
    await expect(c.verdict, typed).toHaveText(verdict);
    await expect(c.detail, typed).toHaveText(cliDetail);
    await expect(c.count, typed).toHaveText(count);
  }
  // A wrong answer's explanation carries the hint for its mistake.
  await answer(c, `-(${right})`);
  await expect(c.detail).toContainText('答案与导数只差一个正负号');
  await expect(c.verdict).toHaveCSS('color', 'rgb(255, 0, 0)');

  await c.next.click();
  await expect(c.position).toHaveText('第 7 套 第 2/10 题');
  await expect(c.problem).toHaveText(second.problem);
  await expect(c.answer).toHaveValue('');
  await expect(c.verdict).toBeHidden();
  await expect(c.count).toHaveText('已做 1 题，正确 1 题');
});

// The steps of the problem as --steps lists them after its first line, the
// derivative. The 化简得 line's form is the one the search found in its
// time: the page's must be right by --check.
test('看过程 lists --steps, and a right answer after it is done but not right', async ({ page }) => {
  const c = await openPractice(page);
  await choose(c, '复合函数', 3, 12);
  const [{ problem, answer: right }] = cliSet('复合函数', 3, 12);
  await expect(c.steps).toBeHidden();
  await c.showSteps.click();
  await expect(c.steps).toBeVisible();
  const shown = await c.steps.textContent();
  const plain = cliOutput(['--steps', '--', problem]);
  const closing = /化简得 ([^\n]*)\n$/;
  const expected = plain.slice(plain.indexOf('\n') + 1);
  expect(shown.replace(closing, '')).toBe(expected.replace(closing, ''));
  expect(closing.test(shown)).toBe(closing.test(expected));
  if (closing.test(shown)) expect(cliCheck(problem, shown.match(closing)[1])[0]).toBe('正确');

  await answer(c, right);
  await expect(c.verdict).toHaveText('正确');
  await expect(c.count).toHaveText('已做 1 题，正确 0 题');
  await c.next.click();
  await expect(c.steps).toBeHidden();
  await answer(c, cliSet('复合函数', 3, 12)[1].answer);
  await expect(c.count).toHaveText('已做 2 题，正确 1 题');
});

// The whole set, each problem answered with the command line's answer (in
// its own term order, which GiNaC's hash order may make another than the
// page's), and after its last problem the next set's first.
for (const [topic, level, seed] of [
  ['积的求导', 2, 7],
  ['幂指函数', 1, 3],
  ['综合', 3, 1],
]) {
  test(`set ${seed} of ${topic} at level ${level} is the command line's`, async ({ page }) => {
    const c = await openPractice(page);
    await choose(c, topic, level, seed);
    const set = cliSet(topic, level, seed);
    expect(set).toHaveLength(10);
    for (const [k, { problem, answer: right }] of set.entries()) {
      await expect(c.position).toHaveText(`第 ${seed} 套 第 ${k + 1}/10 题`);
      await expect(c.problem).toHaveText(problem);
      await answer(c, right);
      await expect(c.verdict, problem).toHaveText('正确');
      await expect(c.count).toHaveText(`已做 ${k + 1} 题，正确 ${k + 1} 题`);
      await c.next.click();
    }
    await expect(c.position).toHaveText(`第 ${seed + 1} 套 第 1/10 题`);
    await expect(c.set).toHaveValue(String(seed + 1));
    await expect(c.problem).toHaveText(cliSet(topic, level, seed + 1)[0].problem);
    await expect(c.count).toHaveText('已做 10 题，正确 10 题');
  });
}

// Every shape of problem that the generator draws, compiled to WebAssembly by
// another compiler than the command line's: set 1 of every topic and level,
// through the module's requests as the tab makes them.
test("set 1 of every topic and level is the command line's", async ({ page }) => {
  await page.goto('./');
  const sets = await page.evaluate(async () => {
    const { WorkerClient } = await import('./worker-client.js');
    const ginac = new WorkerClient(new URL('ginac-worker.js', location.href));
    const { topics, minLevel, maxLevel } = await ginac.request({ what: 'practiceChoices' });
    const sets = [];
    for (const topic of topics) {
      for (let level = minLevel; level <= maxLevel; ++level) {
        const problems = [(await ginac.request({ what: 'practiceStart', topic, level, set: 1 })).problem];
        while (problems.length < 10) problems.push((await ginac.request({ what: 'practiceNext' })).problem);
        sets.push({ topic, level, problems });
      }
    }
    return sets;
  });
  expect(sets).toHaveLength(27);
  for (const { topic, level, problems } of sets)
    expect(problems, `${topic} ${level}`).toEqual(cliSet(topic, level, 1).map((e) => e.problem));
});

test('a change of topic, level or number starts that set afresh', async ({ page }) => {
  const c = await openPractice(page);
  let [topic, level, seed] = ['幂函数与多项式', 1, 1];
  for (const change of [
    () => c.topic.selectOption((topic = '三角函数')),
    () => c.level.selectOption(String((level = 3))),
    async () => {
      await c.set.fill(String((seed = 42)));
      await c.set.press('Enter');
    },
  ]) {
    await answer(c, 'x');
    await c.next.click();
    await expect(c.count).toHaveText('已做 1 题，正确 0 题');
    await change();
    await expect(c.position).toHaveText(`第 ${seed} 套 第 1/10 题`);
    await expect(c.problem).toHaveText(cliSet(topic, level, seed)[0].problem);
    await expect(c.count).toHaveText('已做 0 题，正确 0 题');
  }
  // A number that is no set's starts nothing.
  await c.set.fill('0');
  await c.set.press('Enter');
  await expect(c.position).toHaveText('第 42 套 第 1/10 题');
});

// Its module is made again, without the set: the set starts again.
test('an answer that overflows the stack of GiNaC\'s module starts the set again, and says so', async ({ page }) => {
  const c = await openPractice(page);
  await choose(c, '三角函数', 2, 5);
  const [first, second] = cliSet('三角函数', 2, 5);
  await answer(c, first.answer);
  await c.next.click();
  await expect(c.problem).toHaveText(second.problem);
  await expect(c.count).toHaveText('已做 1 题，正确 1 题');
  await c.answer.fill(`${'sin('.repeat(20000)}x${')'.repeat(20000)}`);
  await c.answer.press('Enter');
  await expect(c.detail).toHaveText('浏览器版未能完成这一步，这套题已从头开始；请重试或使用桌面版程序。');
  await expect(c.position).toHaveText('第 5 套 第 1/10 题');
  await expect(c.problem).toHaveText(first.problem);
  await expect(c.count).toHaveText('已做 0 题，正确 0 题');
  await expect(c.answer).toHaveValue('');
  await answer(c, first.answer);
  await expect(c.verdict).toHaveText('正确');
  await expect(c.count).toHaveText('已做 1 题，正确 1 题');
});

test('the answer shows as a formula while it is typed', async ({ page }) => {
  const c = await openPractice(page);
  const formula = page.locator('#practice-answer-formula');
  await c.answer.fill('2x*cos(x^2');
  await expect(formula).toHaveAttribute('data-state', 'typeset');
  await expect(formula.locator('.katex-mathml')).toContainText('cos');
  await answer(c, 'foo(');
  await c.answer.pressSequentially('x');
  // Typing on hides the verdict of what was there before.
  await expect(c.verdict).toBeHidden();
  await c.next.click();
  await expect(formula).toBeHidden();
});

test("练习's script and GiNaC's module load when the tab is first opened", async ({ page }) => {
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  await openPage(page);
  await differentiate(page, 'x^2');
  expect(fetched).not.toContain('/practice-tab.js');
  expect(fetched).not.toContain('/quorvel-ginac.wasm');
  await openPractice(page);
  expect(fetched).toContain('/practice-tab.js');
  expect(fetched).toContain('/quorvel-ginac.wasm');
});

// The service worker keeps them once fetched, so that the tab works offline after that.
test('once opened, 练习 works offline', async ({ page, context }) => {
  await openPage(page);
  await serviceWorkerInCharge(page);
  await openPractice(page);
  const kept = () =>
    page.evaluate(async () =>
      Promise.all(['practice-tab.js', 'quorvel-ginac.js', 'quorvel-ginac.wasm'].map(async (name) => !!(await caches.match(name)))),
    );
  await expect.poll(kept).toEqual([true, true, true]);
  await context.setOffline(true);
  await page.reload();
  const c = await openPractice(page);
  await answer(c, cliSet('幂函数与多项式', 1, 1)[0].answer);
  await expect(c.verdict).toHaveText('正确');
});

test.describe('without GiNaC\'s module', () => {
  // Requests that the service worker answers would not pass the page's routes.
  test.use({ serviceWorkers: 'block' });

  test('the tab says so, and opening it again tries again', async ({ page }) => {
    await page.route('**/quorvel-ginac.wasm', (route) => route.abort());
    const c = await openTab(page);
    await expect(c.position).toHaveText('浏览器版未能出题，请重试或使用桌面版程序。');
    await page.unroute('**/quorvel-ginac.wasm');
    await page.getByRole('tab', { name: '核对' }).click();
    await page.getByRole('tab', { name: '练习' }).click();
    await expect(c.position).toHaveText('第 1 套 第 1/10 题');
    await expect(c.problem).toHaveText(cliSet('幂函数与多项式', 1, 1)[0].problem);
  });
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });

  test('the tab fits 360 pixels, its controls are finger-sized and the keypad types the answer', async ({ page }) => {
    const c = await openPractice(page);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(360);
    for (const control of [c.topic, c.level, c.set, c.answer, c.check, c.showSteps, c.next]) {
      const bounds = await control.boundingBox();
      expect(bounds.x + bounds.width).toBeLessThanOrEqual(360);
      expect(bounds.height).toBeGreaterThanOrEqual(44);
    }
    await c.answer.tap();
    const keypad = page.getByRole('toolbar', { name: '公式键盘' });
    await expect(keypad).toBeVisible();
    await keypad.getByRole('button', { name: 'sin' }).tap();
    await keypad.getByRole('button', { name: 'x', exact: true }).tap();
    await expect(c.answer).toHaveValue('sin(x)');
    await expect(c.answer).toBeFocused();
    await expect(page.locator('#practice-answer-formula')).toHaveAttribute('data-state', 'typeset');
    // A button below the box, pressed while the keys show, takes the press,
    // though the keys go and the room below the page with them.
    await c.showSteps.tap();
    await expect(c.steps).toBeVisible();
    await expect(keypad).toBeHidden();
    await c.answer.tap();
    await expect(keypad).toBeVisible();
    await c.next.tap();
    await expect(c.position).toHaveText('第 1 套 第 2/10 题');
  });
});
