// The keypad of a touch screen: while one of its boxes has the focus on a
// coarse pointer, a row of keys for what a phone's keyboard hides (x, ^, √,
// brackets, the functions, π) and for moving the cursor, typing at the
// cursor of that box. A key pressed by touch leaves the focus, and with it
// the phone's keyboard, in the box; Tab from the box reaches the keys, which
// are buttons with labels. 隐藏 hides it until the focus next comes to a box.
const $ = (id) => document.getElementById(id);

// A key replaces the selection; one with data-close wraps it instead, and
// puts the cursor before the close.
function press(box, key) {
  const { insert, close, move } = key.dataset;
  const start = box.selectionStart;
  const end = box.selectionEnd;
  if (move !== undefined) {
    const at = start !== end ? (Number(move) < 0 ? start : end) : start + Number(move);
    const clamped = Math.min(Math.max(at, 0), box.value.length);
    box.setSelectionRange(clamped, clamped);
    return;
  }
  if (key.dataset.erase !== undefined) {
    if (start === end && start === 0) return;
    box.setRangeText('', start === end ? start - 1 : start, end, 'end');
  } else {
    const inner = close === undefined ? '' : box.value.slice(start, end);
    box.setRangeText(insert + inner + (close ?? ''), start, end, 'end');
    const at = start + insert.length + inner.length;
    box.setSelectionRange(at, at);
  }
  box.dispatchEvent(new Event('input', { bubbles: true }));
}

export function attachKeypad(boxes) {
  const pad = $('keypad');
  const coarse = matchMedia('(pointer: coarse)');
  let target = null;
  let dismissed = false;

  for (const box of boxes) {
    box.addEventListener('focus', () => {
      target = box;
      // Right after the box, so that Tab goes from the box to the keys.
      if (box.nextElementSibling !== pad) box.after(pad);
      pad.hidden = dismissed || !coarse.matches;
      if (!pad.hidden) box.scrollIntoView({ block: 'nearest' });
    });
  }
  // The focus leaving both the boxes and the keys hides the keypad. A press
  // that takes the focus elsewhere hides it once its click is done: the page
  // loses the room below it for the keys, which would move what is under the
  // finger before the press ends.
  let pressing = false;
  document.addEventListener('mousedown', () => (pressing = true), true);
  const hide = () => {
    // The focus may have come back to a box since.
    if (boxes.includes(document.activeElement)) return;
    pad.hidden = true;
    dismissed = false;
  };
  document.addEventListener('focusout', (event) => {
    const next = event.relatedTarget;
    if (next && (pad.contains(next) || boxes.includes(next))) return;
    if (!pad.contains(event.target) && !boxes.includes(event.target)) return;
    if (pressing) document.addEventListener('mouseup', () => setTimeout(hide), { once: true });
    else hide();
  });
  document.addEventListener('mouseup', () => (pressing = false), true);
  // A touch or a click on a key does not take the focus from the box.
  for (const type of ['pointerdown', 'mousedown']) {
    pad.addEventListener(type, (event) => {
      if (event.target.closest('button')) event.preventDefault();
    });
  }
  pad.addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (!key || !target) return;
    if (key.dataset.hide !== undefined) {
      dismissed = true;
      pad.hidden = true;
      target.focus();
      return;
    }
    press(target, key);
  });
}
