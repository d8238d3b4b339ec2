// The 求值 tab: a point a the user types, f(a), f′(a) and the tangent there,
// and the table of the derivatives of order 2 to 10 as the engine writes
// them, with their values at a. The details worker differentiates the higher
// orders one after the other, and the table fills in as they come. Picking a
// row shows its derivative whole, and as a formula, and draws it in the 图像
// tab; f as typed shows as a formula above.
import { Formula } from './math.js';

const $ = (id) => document.getElementById(id);

const kFirstTableOrder = 2;
const kMaxOrder = 10;
// Longer texts are cut in the table; the box below the table shows them whole.
const kCellCharacters = 300;

// Cut by UTF-16 code units, as the desktop's QString counts them.
function cellText(text) {
  if (text.length <= kCellCharacters) return text;
  return `${text.slice(0, kCellCharacters)}…（共 ${text.length} 个字符）`;
}

export class ValuesTab {
  #details;
  #onOrderChosen;
  #orders = []; // the texts of orders 1, 2, ... as far as they are known
  #done = false;
  #stoppedAt = 0; // the order the browser could not differentiate, if any
  #generation = 0;
  #shown = false; // a differentiation has been shown
  #selectedRow = -1;
  #function = new Formula($('values-function'));
  #order = new Formula($('order-formula'));

  constructor(details, onOrderChosen) {
    this.#details = details;
    this.#onOrderChosen = onOrderChosen;
    const body = $('orders').tBodies[0];
    for (let n = kFirstTableOrder; n <= kMaxOrder; ++n) {
      const row = body.insertRow();
      row.tabIndex = -1;
      row.insertCell().textContent = `${n} 阶`;
      row.insertCell();
      row.insertCell();
      row.addEventListener('click', () => this.#select(row.sectionRowIndex));
    }
    body.rows[0].tabIndex = 0;
    $('orders').addEventListener('keydown', (event) => this.#onKey(event));
    $('point').addEventListener('input', () => this.#showValues());
    this.#showValues();
  }

  async show(latest) {
    const generation = ++this.#generation;
    this.#shown = true;
    this.#orders = [latest.result];
    this.#function.show([latest.input], { typed: true, compose: ([f]) => `f(x) = ${f}` });
    this.#done = latest.result === '';
    this.#stoppedAt = 0;
    for (const row of $('orders').tBodies[0].rows) {
      row.cells[1].textContent = '';
      row.cells[2].textContent = '';
    }
    $('order-text').value = '';
    this.#select(-1, false);
    const started = await this.#details.request({ what: 'orders', input: latest.input, orders: [latest.result] });
    if (started === null || generation !== this.#generation) return;
    this.#showValues();
    while (!this.#done) {
      const answer = await this.#details.request({ what: 'next' });
      if (answer === null || generation !== this.#generation) return;
      if (answer.done || answer.failed || answer.tooDeep) {
        this.#done = true;
        this.#stoppedAt = answer.done ? 0 : this.#orders.length + 1;
      } else {
        this.#addOrder(answer.text, answer.missing);
      }
      this.#showValues();
    }
  }

  #addOrder(text, missing) {
    this.#orders.push(text);
    const row = this.#orders.length - kFirstTableOrder;
    $('orders').tBodies[0].rows[row].cells[1].textContent = text === '' ? missing : cellText(text);
    if (this.#selectedRow === row) this.#showTextOfRow(row);
    this.#done = this.#orders.length >= kMaxOrder || text === '';
  }

  async #showValues() {
    const generation = this.#generation;
    const point = $('point').value;
    const progress = $('values-progress');
    progress.textContent = this.#stoppedAt
      ? `${this.#stoppedAt} 阶导数嵌套过深，超出了浏览器版能处理的深度；桌面版程序可以求出它。`
      : this.#done
        ? ''
        : `正在求 ${this.#orders.length + 1} 阶导数…`;
    progress.hidden = progress.textContent === '' || !this.#shown;
    if (!this.#shown) return;
    const values = await this.#details.request({ what: 'values', at: point });
    // A newer point or differentiation has its own answer coming.
    if (values === null || generation !== this.#generation || point !== $('point').value) return;
    const a = values.point;
    $('point-note').textContent = a ? '' : 'a 要是一个数，或不含 x 的式子，例如 3/2、pi/4';
    $('point-note').hidden = a;
    $('value').textContent = a ? values.f ?? '' : '';
    $('slope').textContent = a ? values.slope ?? '' : '';
    $('tangent').textContent = a ? values.tangent ?? '' : '';
    const rows = $('orders').tBodies[0].rows;
    (values.orders ?? []).forEach((text, i) => {
      rows[i].cells[2].textContent = a ? text : '';
    });
  }

  #select(row, focus = true) {
    const rows = $('orders').tBodies[0].rows;
    this.#selectedRow = row;
    for (const r of rows) {
      const selected = r.sectionRowIndex === row;
      r.setAttribute('aria-selected', String(selected));
      r.tabIndex = selected || (row < 0 && r.sectionRowIndex === 0) ? 0 : -1;
    }
    if (row >= 0 && focus) rows[row].focus();
    this.#showTextOfRow(row);
  }

  #showTextOfRow(row) {
    const i = row + kFirstTableOrder - 1;
    const known = row >= 0 && i < this.#orders.length;
    $('order-text').value = known ? this.#orders[i] : '';
    this.#order.show(known ? [this.#orders[i]] : [], { compose: ([d]) => `f^{(${i + 1})}(x) = ${d}` });
    this.#onOrderChosen(known ? i + 1 : 0, known ? this.#orders[i] : '');
  }

  // The arrow keys move the selection in the table, as in the desktop's.
  #onKey(event) {
    const last = kMaxOrder - kFirstTableOrder;
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    const target =
      step !== undefined
        ? Math.min(last, Math.max(0, this.#selectedRow + step))
        : { Home: 0, End: last }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    this.#select(target);
  }
}

