// The 图像 tab: f of the input, f′ of the result and, when a row of 求值 is
// picked, that derivative, on a canvas. The details worker samples the curves
// with the values library; the canvas draws the latest samples under any view
// at once, so that a drag or a zoom never waits for them, and asks for fresh
// ones. Drag (or one finger) pans, the wheel (or two fingers, or + −) zooms,
// a double click (or 0, or 复原) returns to the default view; the pointer
// shows each curve's value under it. 保存图片… and 复制图片 take the picture.
import {
  derivativeLabel,
  kFitSamples,
  kHomeX,
  niceTicks,
  panned,
  readoutX,
  robustRange,
  tickLabel,
  valueText,
  zoomed,
} from './plot-view.js';
import { pictureFileName } from './texts.js';

const $ = (id) => document.getElementById(id);

const kColours = ['rgb(31 119 180)', 'rgb(214 39 40)', 'rgb(44 160 44)'];
// Pixels between grid lines, at least: the step is the next 1-2-5 one above.
const kTickSpacingX = 90;
const kTickSpacingY = 60;
// How far beyond the view's left and right edges a sampling reaches, in view
// widths, and the samples per pixel.
const kMargin = 0.1;
const kSamplesPerPixel = 4;
const kKeyPan = 0.1;
const kKeyZoom = 1.25;
const kWheelNotchZoom = 1.2;

export class PlotTab {
  #details;
  #latest = null;
  #order = 0;
  #orderText = '';
  #curves = []; // { label, text, colour }
  #view = null;
  #home = null;
  #frame = null; // { from, to, samples }
  #generation = 0;
  #sampling = false;
  #again = false;
  #pointer = null; // the crosshair's x on the plane and its values
  #pointers = new Map(); // pointerId -> last { x, y } in pixels

  constructor(details) {
    this.#details = details;
    this.canvas = $('plot');
    new ResizeObserver(() => this.#resized()).observe(this.canvas);
    this.#listen();
  }

  show(latest) {
    this.#latest = latest;
    this.#order = 0;
    this.#orderText = '';
    this.#rebuild();
  }

  // The derivative of order n (2 or more) as a third curve; 0 takes it away.
  showOrder(n, text) {
    if (!this.#latest) return;
    const order = n >= 2 ? n : 0;
    if (order === this.#order && (order === 0 || text === this.#orderText)) return;
    this.#order = order;
    this.#orderText = order ? text : '';
    this.#rebuild();
  }

  opened() {
    this.#resized();
  }

  async #rebuild() {
    const generation = ++this.#generation;
    const texts = [this.#latest.input, this.#latest.result];
    if (this.#order) texts.push(this.#orderText);
    this.#curves = texts.map((text, i) => ({
      label: derivativeLabel(i < 2 ? i : this.#order),
      text,
      colour: kColours[i],
    }));
    this.#frame = null;
    this.#view = null;
    this.#pointer = null;
    this.#draw();
    const made = await this.#details.request({ what: 'curves', texts });
    if (made === null || generation !== this.#generation) return;
    const fit = await this.#details.request({
      what: 'sample', curves: texts.length, from: kHomeX.xMin, to: kHomeX.xMax, count: kFitSamples,
    });
    if (fit === null || generation !== this.#generation || !fit.samples) return;
    const values = fit.samples.flatMap((s) => [...s].filter(Number.isFinite));
    const [yMin, yMax] = robustRange(values);
    this.#home = { ...kHomeX, yMin, yMax };
    this.#view = this.#home;
    this.#resample();
  }

  #setView(view) {
    if (!view) return;
    this.#view = view;
    this.#pointer = null;
    this.#draw();
    this.#resample();
  }

  // One sampling at a time; a move meanwhile asks for one more after it.
  async #resample() {
    if (!this.#view) return;
    if (this.#sampling) {
      this.#again = true;
      return;
    }
    const generation = this.#generation;
    const { xMin, xMax } = this.#view;
    const width = xMax - xMin;
    const from = xMin - kMargin * width;
    const to = xMax + kMargin * width;
    const count = Math.ceil(Math.max(1, this.canvas.clientWidth) * (1 + 2 * kMargin) * kSamplesPerPixel) + 1;
    this.#sampling = true;
    const answer = await this.#details.request({ what: 'sample', curves: this.#curves.length, from, to, count });
    this.#sampling = false;
    if (answer?.samples && generation === this.#generation) {
      this.#frame = { from, to, samples: answer.samples };
      this.canvas.dataset.frames = String(Number(this.canvas.dataset.frames ?? 0) + 1);
      this.#draw();
    }
    if (this.#again) {
      this.#again = false;
      this.#resample();
    }
  }

  #resized() {
    const rect = this.canvas.getBoundingClientRect();
    if (rect.width === 0) return;
    const scale = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(rect.width * scale);
    this.canvas.height = Math.round(rect.height * scale);
    this.#draw();
    if (this.#view) this.#resample();
  }

  // The plane's point under a pixel (CSS pixels from the canvas's corner), and back.
  #toPlane(px, py) {
    const v = this.#view;
    return {
      x: v.xMin + (px / this.canvas.clientWidth) * (v.xMax - v.xMin),
      y: v.yMax - (py / this.canvas.clientHeight) * (v.yMax - v.yMin),
    };
  }

  #draw() {
    const canvas = this.canvas;
    const ctx = canvas.getContext('2d');
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    if (w === 0) return;
    ctx.setTransform(canvas.width / w, 0, 0, canvas.height / h, 0, 0);
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, w, h);
    if (!this.#view) return;
    const v = this.#view;
    const sx = w / (v.xMax - v.xMin);
    const sy = h / (v.yMax - v.yMin);
    const map = {
      x: (x) => (x - v.xMin) * sx,
      // Far-out values are pulled in, so that a pole stays within what the canvas draws.
      y: (y) => Math.min((1 + 1000) * h, Math.max(-1000 * h, (v.yMax - y) * sy)),
    };
    const xs = niceTicks(v.xMin, v.xMax, (kTickSpacingX * (v.xMax - v.xMin)) / w);
    const ys = niceTicks(v.yMin, v.yMax, (kTickSpacingY * (v.yMax - v.yMin)) / h);
    ctx.font = getComputedStyle(canvas).font;
    this.#drawGrid(ctx, map, xs, ys, w, h);
    this.#drawCurves(ctx, map, h);
    this.#drawNumbers(ctx, map, xs, ys, w, h);
    this.#drawLegend(ctx, w);
    canvas.dataset.view = JSON.stringify(v);
    canvas.dataset.curves = String(this.#curves.length);
    if (this.#pointer) this.#drawCrosshair(ctx, map, w, h);
  }

  #drawGrid(ctx, map, xs, ys, w, h) {
    const v = this.#view;
    ctx.strokeStyle = 'rgb(232 232 232)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const x of xs.values) {
      ctx.moveTo(map.x(x), 0);
      ctx.lineTo(map.x(x), h);
    }
    for (const y of ys.values) {
      ctx.moveTo(0, map.y(y));
      ctx.lineTo(w, map.y(y));
    }
    ctx.stroke();
    ctx.strokeStyle = 'rgb(60 60 60)';
    ctx.lineWidth = 2;
    ctx.beginPath();
    if (v.yMin <= 0 && v.yMax >= 0) {
      ctx.moveTo(0, map.y(0));
      ctx.lineTo(w, map.y(0));
    }
    if (v.xMin <= 0 && v.xMax >= 0) {
      ctx.moveTo(map.x(0), 0);
      ctx.lineTo(map.x(0), h);
    }
    ctx.stroke();
  }

  // Each curve in pieces: broken where it is undefined, and between two
  // samples beyond opposite edges (the two sides of a pole) or beyond the same
  // one by more than a view's height (never seen).
  #drawCurves(ctx, map, h) {
    if (!this.#frame) return;
    const { from, to, samples } = this.#frame;
    ctx.lineWidth = 2;
    ctx.lineJoin = 'bevel';
    samples.forEach((ys, i) => {
      const step = (to - from) / (ys.length - 1);
      ctx.strokeStyle = this.#curves[i]?.colour ?? '#000';
      ctx.beginPath();
      let open = false;
      let last = 0;
      for (let k = 0; k < ys.length; ++k) {
        const y = ys[k];
        if (!Number.isFinite(y)) {
          open = false;
          continue;
        }
        const px = map.x(from + k * step);
        const py = map.y(y);
        const apart = open && ((last < -h && py > 2 * h) || (last > 2 * h && py < -h));
        const unseen = open && ((last < -h && py < -h) || (last > 2 * h && py > 2 * h));
        if (!open || apart || unseen) ctx.moveTo(px, py);
        else ctx.lineTo(px, py);
        open = true;
        last = py;
      }
      ctx.stroke();
    });
  }

  #drawNumbers(ctx, map, xs, ys, w, h) {
    const within = (value, size, room) => Math.min(Math.max(value, 2), Math.max(2, room - size - 2));
    const line = 14;
    ctx.fillStyle = 'rgb(90 90 90)';
    ctx.textBaseline = 'top';
    const axisY = map.y(0);
    const axisX = map.x(0);
    for (const x of xs.values) {
      if (x === 0) continue;
      const text = tickLabel(x, xs.step);
      const tw = ctx.measureText(text).width;
      ctx.fillText(text, within(map.x(x) - tw / 2, tw, w), within(axisY + 3, line, h));
    }
    for (const y of ys.values) {
      if (y === 0) continue;
      const text = tickLabel(y, ys.step);
      const tw = ctx.measureText(text).width;
      ctx.fillText(text, within(axisX - tw - 5, tw, w), within(map.y(y) - line / 2, line, h));
    }
    const zw = ctx.measureText('0').width;
    ctx.fillText('0', within(axisX - zw - 5, zw, w), within(axisY + 3, line, h));
  }

  #box(ctx, x, y, w, h) {
    ctx.fillStyle = 'rgb(255 255 255 / 0.9)';
    ctx.strokeStyle = 'rgb(200 200 200)';
    ctx.lineWidth = 1;
    ctx.fillRect(x, y, w, h);
    ctx.strokeRect(x + 0.5, y + 0.5, w, h);
  }

  // f(x) = text, with a sample of the curve's colour, in the top left corner.
  #drawLegend(ctx, w) {
    if (this.#curves.length === 0) return;
    const line = 18;
    const room = Math.max(60, w * 0.6);
    const texts = this.#curves.map(({ label, text }) => elided(ctx, text ? `${label} = ${text}` : label, room));
    const widest = Math.max(...texts.map((t) => ctx.measureText(t).width));
    this.#box(ctx, 8, 8, widest + 44, line * texts.length + 8);
    ctx.textBaseline = 'middle';
    texts.forEach((text, i) => {
      const y = 12 + line * i + line / 2;
      ctx.strokeStyle = this.#curves[i].colour;
      ctx.lineWidth = 2;
      ctx.beginPath();
      ctx.moveTo(16, y);
      ctx.lineTo(38, y);
      ctx.stroke();
      ctx.fillStyle = 'rgb(60 60 60)';
      ctx.fillText(text, 44, y);
    });
  }

  // A vertical line at x, a dot where each curve meets it, and the values in the top right corner.
  #drawCrosshair(ctx, map, w, h) {
    const { x, text: xText, values } = this.#pointer;
    const px = map.x(x);
    ctx.strokeStyle = 'rgb(120 120 120)';
    ctx.lineWidth = 1;
    ctx.setLineDash([4, 3]);
    ctx.beginPath();
    ctx.moveTo(px, 0);
    ctx.lineTo(px, h);
    ctx.stroke();
    ctx.setLineDash([]);
    const lines = [`x = ${xText}`];
    values.forEach((y, i) => {
      lines.push(`${this.#curves[i].label} = ${valueText(y)}`);
      if (!Number.isFinite(y)) return;
      ctx.fillStyle = this.#curves[i].colour;
      ctx.beginPath();
      ctx.arc(px, map.y(y), 4, 0, 2 * Math.PI);
      ctx.fill();
    });
    const line = 16;
    const widest = Math.max(...lines.map((t) => ctx.measureText(t).width));
    this.#box(ctx, w - widest - 24, 8, widest + 16, line * lines.length + 8);
    ctx.fillStyle = 'rgb(60 60 60)';
    ctx.textBaseline = 'middle';
    lines.forEach((text, i) => ctx.fillText(text, w - widest - 16, 12 + line * i + line / 2));
    this.canvas.dataset.readout = lines.join('\n');
  }

  async #showPointer(px) {
    if (!this.#view || !this.#frame) return;
    const generation = this.#generation;
    // The values are those at x as the readout writes it.
    const { x, text } = readoutX(this.#toPlane(px, 0).x, this.#view, this.canvas.clientWidth);
    const answer = await this.#details.request({ what: 'sample', curves: this.#curves.length, from: x, to: x, count: 1 });
    if (answer === null || !answer.samples || generation !== this.#generation) return;
    this.#pointer = { x, text, values: answer.samples.map((s) => s[0]) };
    this.#draw();
  }

  #listen() {
    const c = this.canvas;
    c.addEventListener('pointerdown', (event) => {
      c.setPointerCapture(event.pointerId);
      this.#pointers.set(event.pointerId, { x: event.offsetX, y: event.offsetY });
    });
    c.addEventListener('pointermove', (event) => this.#onPointerMove(event));
    const release = (event) => this.#pointers.delete(event.pointerId);
    c.addEventListener('pointerup', release);
    c.addEventListener('pointercancel', release);
    c.addEventListener('pointerleave', () => {
      if (!this.#pointer) return;
      this.#pointer = null;
      this.#draw();
    });
    c.addEventListener('dblclick', () => this.#setView(this.#home));
    c.addEventListener('wheel', (event) => {
      if (!this.#view || event.deltaY === 0) return;
      event.preventDefault();
      const notches = -event.deltaY / 100;
      this.#setView(zoomed(this.#view, kWheelNotchZoom ** -notches, this.#toPlane(event.offsetX, event.offsetY)));
    }, { passive: false });
    c.addEventListener('keydown', (event) => this.#onKey(event));
    $('plot-zoom-in').addEventListener('click', () => this.#view && this.#setView(zoomed(this.#view, 1 / kKeyZoom)));
    $('plot-zoom-out').addEventListener('click', () => this.#view && this.#setView(zoomed(this.#view, kKeyZoom)));
    $('plot-home').addEventListener('click', () => this.#home && this.#setView(this.#home));
    $('plot-save').addEventListener('click', () => this.#save());
    $('plot-copy').addEventListener('click', () => this.#copy());
  }

  // One pointer pans; two pinch, zooming about their midpoint; a mouse without a button hovers.
  #onPointerMove(event) {
    const before = this.#pointers.get(event.pointerId);
    if (!before) {
      if (event.pointerType === 'mouse') this.#showPointer(event.offsetX);
      return;
    }
    const now = { x: event.offsetX, y: event.offsetY };
    if (!this.#view) return;
    if (this.#pointers.size === 1) {
      this.#pointers.set(event.pointerId, now);
      const dx = now.x - before.x;
      const dy = now.y - before.y;
      this.#setView(panned(this.#view, -dx / this.canvas.clientWidth, dy / this.canvas.clientHeight));
      return;
    }
    const other = [...this.#pointers].find(([id]) => id !== event.pointerId)[1];
    const distance = (a) => Math.hypot(a.x - other.x, a.y - other.y);
    this.#pointers.set(event.pointerId, now);
    if (distance(now) === 0) return;
    const middle = this.#toPlane((now.x + other.x) / 2, (now.y + other.y) / 2);
    this.#setView(zoomed(this.#view, distance(before) / distance(now), middle));
  }

  #onKey(event) {
    if (!this.#view) return;
    const moves = {
      ArrowLeft: () => panned(this.#view, -kKeyPan, 0),
      ArrowRight: () => panned(this.#view, kKeyPan, 0),
      ArrowUp: () => panned(this.#view, 0, kKeyPan),
      ArrowDown: () => panned(this.#view, 0, -kKeyPan),
      '+': () => zoomed(this.#view, 1 / kKeyZoom),
      '=': () => zoomed(this.#view, 1 / kKeyZoom),
      '-': () => zoomed(this.#view, kKeyZoom),
      _: () => zoomed(this.#view, kKeyZoom),
      0: () => this.#home,
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    this.#setView(move());
  }

  #save() {
    this.canvas.toBlob((blob) => {
      if (!blob) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = pictureFileName;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    });
  }

  // The picture as it stands, as a PNG on the clipboard.
  #copy() {
    if (!window.ClipboardItem) return;
    const png = new Promise((resolve) => this.canvas.toBlob(resolve));
    navigator.clipboard?.write([new ClipboardItem({ 'image/png': png })]);
  }
}

// The text cut to a width with an ellipsis at its end.
function elided(ctx, text, width) {
  if (ctx.measureText(text).width <= width) return text;
  let lo = 0;
  let hi = text.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (ctx.measureText(`${text.slice(0, mid)}…`).width <= width) lo = mid;
    else hi = mid - 1;
  }
  return `${text.slice(0, lo)}…`;
}
