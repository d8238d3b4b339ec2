// The page's main window: the differentiate button (and Enter) sends the
// input to the engine's worker and shows the result once its notices have been
// closed one by one, with a mark in the input box when the reader has warnings
// on it; the red labels open the usage note, the version history and the
// details panel, whose tabs work only while it is open.
import { DetailsTabs } from './details-tabs.js';
import { EngineClient } from './engine-client.js';
import { attachKeypad } from './keypad.js';
import { usageNote, versionHistory } from './texts.js';

// Shown instead of a result when the browser's stack cannot hold the input.
const kNoticeTooDeep =
  '此表达式嵌套过深，超出了浏览器版能处理的深度；桌面版程序可以对它求导。';
// Shown when the worker could not finish, for instance when memory ran out.
const kNoticeFailed = '浏览器版未能完成这次求导，请重试或使用桌面版程序。';

// A differentiation that takes longer than this shows that it is busy.
const kBusyAfterMs = 150;

const $ = (id) => document.getElementById(id);
const Text1 = $('Text1');
const Text2 = $('Text2');
const engine = new EngineClient();
const tabs = new DetailsTabs();
let latest = null; // { input, result, warningsText } of the latest differentiation
let latestInTabs = null; // the one the tabs show
let busyTimer = 0;
// Results and message boxes shown so far, kept on the page for the browser tests.
let answers = 0;
let messages = 0;

// Message boxes, one at a time: each call waits for the boxes before it.
let messageQueue = Promise.resolve();
function showMessage(text) {
  messageQueue = messageQueue.then(
    () =>
      new Promise((resolve) => {
        const box = $('message');
        $('message-text').textContent = text;
        box.addEventListener('close', resolve, { once: true });
        box.showModal();
        box.dataset.shown = String(++messages);
        $('message-ok').focus();
      }),
  );
  return messageQueue;
}

function setBusy(busy) {
  document.body.classList.toggle('busy', busy);
  $('FrmMain').setAttribute('aria-busy', String(busy));
  $('busy').textContent = busy ? '正在求导……' : '';
}

async function differentiate() {
  const input = Text1.value;
  clearTimeout(busyTimer);
  busyTimer = setTimeout(() => setBusy(true), kBusyAfterMs);
  const answer = await engine.differentiate(input);
  if (answer === null) return; // superseded: the newer request owns the busy mark
  clearTimeout(busyTimer);
  setBusy(false);
  if (answer.tooDeep || answer.failed) {
    await showMessage(answer.tooDeep ? kNoticeTooDeep : kNoticeFailed);
    showResult(input, '', '');
    return;
  }
  // The engine's module sums up a flood of notices in one last box.
  for (const box of answer.boxes) await showMessage(box);
  showResult(input, answer.result, answer.warningsText ?? '');
}

function showResult(input, result, warningsText) {
  Text2.value = result;
  // Show where a long result begins rather than where it ends.
  Text2.setSelectionRange(0, 0);
  Text2.scrollLeft = 0;
  latest = { input, result, warningsText };
  showWarningMark(warningsText);
  $('form').dataset.answers = String(++answers);
  showDetails();
}

// A mark in the input box, never a box of its own: the user keeps typing, and
// neither box's text changes. Its tooltip and description are the warnings.
function showWarningMark(text) {
  const mark = $('warning-mark');
  mark.hidden = text === '';
  mark.title = text;
  mark.setAttribute('aria-description', text);
  Text1.classList.toggle('warned', text !== '');
  if (text === '') Text1.removeAttribute('title');
  else Text1.title = text;
}

// The details panel follows every differentiation while it is open; its tabs
// start their work after the main window has shown the result.
function showDetails() {
  if (!latest || $('details').hidden) return;
  $('details-empty').hidden = true;
  $('details-texts').hidden = false;
  $('details-warnings').textContent = latest.warningsText;
  $('details-warnings').hidden = latest.warningsText === '';
  $('details-input').textContent = latest.input;
  $('details-result').textContent = latest.result;
  if (latestInTabs === latest) return;
  latestInTabs = latest;
  tabs.show(latest);
}

function openDetails() {
  $('details').hidden = false;
  showDetails();
  $('details').scrollIntoView({ block: 'nearest' });
  $('details-close').focus();
}

// The red labels are links: a click, Enter or Space opens what they name.
function onActivate(link, action) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    action();
  });
  link.addEventListener('keydown', (event) => {
    if (event.key !== ' ') return;
    event.preventDefault();
    action();
  });
}

$('form').addEventListener('submit', (event) => {
  event.preventDefault();
  differentiate();
});
onActivate($('LabelDetails'), openDetails);
$('warning-mark').addEventListener('click', openDetails);
onActivate($('Label3'), () => showMessage(usageNote));
onActivate($('Label4'), () => showMessage(versionHistory));
$('details-close').addEventListener('click', () => {
  $('details').hidden = true;
  $('LabelDetails').focus();
});
$('details-copy').addEventListener('click', () => navigator.clipboard?.writeText(latest.result));
// A touch screen's keypad for the boxes where expressions are typed.
attachKeypad([Text1, $('answer'), $('practice-answer')]);

// Load: the example, fully selected so that the first keystroke replaces it.
Text1.value = 'sin(x)*x^2';
Text1.focus();
Text1.select();

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
