// The 求值 tab: a point a the user types, f(a), f′(a) and the tangent there,
// and the table of the derivatives of higher order as the engine writes
// them, with their values at a. The details worker differentiates the higher
// orders one after the other, and the table fills in as they come; the
// engine's module gives the table's rows, cells, values and progress. Picking
// a row shows its derivative whole, and as a formula, and draws it in the 图像
// tab; f as typed shows as a formula above.
import { Formula } from './math.js';
import { pointNote } from './texts.js';

const $ = (id) => document.getElementById(id);

export class ValuesTab {
  #details;
  #onOrderChosen;
  #orders = []; // the texts of orders 1, 2, ... as far as they are known
  #rowOrders = []; // the order of each row of the table
  #progress = ''; // which order is being differentiated; empty once they are all there
  #stoppedAt = 0; // the order the browser could not differentiate, if any
  #generation = 0;
  #shown = false; // a differentiation has been shown
  #selectedRow = -1;
  #function = new Formula($('values-function'));
  #order = new Formula($('order-formula'));

  constructor(details, onOrderChosen) {
    this.#details = details;
    this.#onOrderChosen = onOrderChosen;
    $('orders').addEventListener('keydown', (event) => this.#onKey(event));
    $('point').addEventListener('input', () => this.#showValues());
    this.#showValues();
  }

  // The table's rows, made once from the module's first answer.
  #makeRows(rows) {
    const body = $('orders').tBodies[0];
    if (body.rows.length > 0 || !rows) return;
    for (const { order, heading } of rows) {
      const row = body.insertRow();
      row.tabIndex = -1;
      row.insertCell().textContent = heading;
      row.insertCell();
      row.insertCell();
      row.addEventListener('click', () => this.#select(row.sectionRowIndex));
      this.#rowOrders.push(order);
    }
    this.#select(this.#selectedRow, false);
  }

  async show(latest) {
    const generation = ++this.#generation;
    this.#shown = true;
    this.#orders = [latest.result];
    this.#function.show([latest.input], { typed: true, compose: ([f]) => `f(x) = ${f}` });
    this.#progress = '';
    this.#stoppedAt = 0;
    for (const row of $('orders').tBodies[0].rows) {
      row.cells[1].textContent = '';
      row.cells[2].textContent = '';
    }
    $('order-text').value = '';
    this.#select(-1, false);
    const started = await this.#details.request({ what: 'orders', input: latest.input, orders: [latest.result] });
    if (started === null || generation !== this.#generation) return;
    this.#makeRows(started.rows);
    this.#progress = started.progress ?? '';
    this.#showValues();
    while (this.#progress !== '') {
      const answer = await this.#details.request({ what: 'next' });
      if (answer === null || generation !== this.#generation) return;
      if (answer.text === undefined) {
        this.#progress = '';
        this.#stoppedAt = answer.done ? 0 : this.#orders.length + 1;
      } else {
        this.#addOrder(answer);
      }
      this.#showValues();
    }
  }

  #addOrder({ order, text, cell, progress }) {
    this.#orders.push(text);
    const row = this.#rowOrders.indexOf(order);
    $('orders').tBodies[0].rows[row].cells[1].textContent = cell;
    if (this.#selectedRow === row) this.#showTextOfRow(row);
    this.#progress = progress;
  }

  async #showValues() {
    const generation = this.#generation;
    const point = $('point').value;
    const progress = $('values-progress');
    progress.textContent = this.#stoppedAt
      ? `${this.#stoppedAt} 阶导数嵌套过深，超出了浏览器版能处理的深度；桌面版程序可以求出它。`
      : this.#progress;
    progress.hidden = progress.textContent === '' || !this.#shown;
    if (!this.#shown) return;
    const values = await this.#details.request({ what: 'values', at: point });
    // A newer point or differentiation has its own answer coming.
    if (values === null || generation !== this.#generation || point !== $('point').value) return;
    const a = values.point;
    $('point-note').textContent = a ? '' : pointNote;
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
    const n = row >= 0 ? this.#rowOrders[row] : 0;
    const known = n > 0 && n <= this.#orders.length;
    $('order-text').value = known ? this.#orders[n - 1] : '';
    this.#order.show(known ? [this.#orders[n - 1]] : [], { compose: ([d]) => `f^{(${n})}(x) = ${d}` });
    this.#onOrderChosen(known ? n : 0, known ? this.#orders[n - 1] : '');
  }

  // The arrow keys move the selection in the table, as in the desktop's.
  #onKey(event) {
    const last = this.#rowOrders.length - 1;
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

