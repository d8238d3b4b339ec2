// The 图像 tab: f of the input, f′ of the result and, when a row of 求值 is
// picked, that derivative, on a canvas. The details worker holds the plot as
// the window's plot model does: the curves and their legend, the view and its
// moves, the ticks, the readout and the sampled polylines all come from it.
// The canvas draws the latest polylines under any view at once, so that a
// drag or a zoom never waits for them, and asks for fresh ones. Drag (or one
// finger) pans, the wheel (or two fingers, or + −) zooms, a double click (or
// 0, or 复原) returns to the default view; the pointer shows each curve's
// value under it. 保存图片… and 复制图片 take the picture.
import { pictureFileName } from './texts.js';

const $ = (id) => document.getElementById(id);

// Far-out values are pulled in to this many heights beyond the picture, so
// that a pole stays within what the canvas draws.
const kFarOut = 1000;
const kKeyPan = 0.1;
const kKeyZoom = 1.25;
const kWheelNotchZoom = 1.2;

export class PlotTab {
  #details;
  #latest = null;
  #order = 0;
  #orderText = '';
  #legend = []; // { label, text, colour }
  #view = null;
  #ticks = null; // { x, y }: { step, values, labels }
  #frame = null; // { pieces, points } per curve
  #generation = 0;
  #sampling = false;
  #again = false;
  #pointer = null; // the crosshair's x on the plane, its values and lines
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

  // The picture's size in CSS pixels, as the worker takes it.
  #size() {
    return [this.canvas.clientWidth, this.canvas.clientHeight];
  }

  async #rebuild() {
    const generation = ++this.#generation;
    this.#legend = [];
    this.#frame = null;
    this.#view = null;
    this.#pointer = null;
    this.#draw();
    const { input, result } = this.#latest;
    const made = await this.#details.request({
      what: 'curves', input, result, order: this.#order, orderText: this.#orderText, size: this.#size(),
    });
    if (!made?.legend || generation !== this.#generation) return;
    this.#legend = made.legend;
    this.#took(made);
  }

  // A move of the worker's view: { how, by } (details-worker.js).
  async #move(move) {
    if (!this.#view) return;
    const generation = this.#generation;
    this.#pointer = null;
    const answer = await this.#details.request({ what: 'plotMove', size: this.#size(), ...move });
    if (answer?.view && generation === this.#generation) this.#took(answer);
  }

  // The view and ticks as the worker has them now.
  #took({ view, xTicks, yTicks }) {
    this.#view = view;
    this.#ticks = { x: xTicks, y: yTicks };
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
    this.#sampling = true;
    const answer = await this.#details.request({ what: 'plotSample', size: this.#size() });
    this.#sampling = false;
    if (answer?.points && generation === this.#generation) {
      this.#frame = answer.pieces.map((pieces, i) => ({ pieces, points: answer.points[i] }));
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
    // The ticks are spaced in pixels: a new size asks for them again.
    if (this.#view) this.#move({ how: 'keep' });
  }

  #draw() {
    const canvas = this.canvas;
    const ctx = canvas.getContext('2d');
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    if (w === 0) return;
    ctx.setTransform(canvas.width / w, 0, 0, canvas.height / h, 0, 0);
    this.#paint(ctx, w, h);
    if (!this.#view) return;
    canvas.dataset.view = JSON.stringify(this.#view);
    canvas.dataset.curves = String(this.#legend.length);
  }

  // The picture on a 2D context of w × h pixels: the canvas's, or an SvgContext.
  #paint(ctx, w, h) {
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, w, h);
    if (!this.#view) return;
    const v = this.#view;
    const sx = w / (v.xMax - v.xMin);
    const sy = h / (v.yMax - v.yMin);
    const map = {
      x: (x) => (x - v.xMin) * sx,
      y: (y) => Math.min((1 + kFarOut) * h, Math.max(-kFarOut * h, (v.yMax - y) * sy)),
    };
    const { x: xs, y: ys } = this.#ticks;
    ctx.font = getComputedStyle(this.canvas).font;
    this.#drawGrid(ctx, map, xs, ys, w, h);
    this.#drawCurves(ctx, map);
    this.#drawNumbers(ctx, map, xs, ys, w, h);
    this.#drawLegend(ctx, w);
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

  // Each curve's pieces, as the worker cut them where the curve is undefined or jumps.
  #drawCurves(ctx, map) {
    if (!this.#frame) return;
    ctx.lineWidth = 2;
    ctx.lineJoin = 'bevel';
    this.#frame.forEach(({ pieces, points }, i) => {
      ctx.strokeStyle = this.#legend[i]?.colour ?? '#000';
      ctx.beginPath();
      let k = 0;
      for (const size of pieces) {
        ctx.moveTo(map.x(points[k]), map.y(points[k + 1]));
        for (const end = k + 2 * size; (k += 2) < end; ) ctx.lineTo(map.x(points[k]), map.y(points[k + 1]));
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
    xs.values.forEach((x, i) => {
      if (x === 0) return;
      const text = xs.labels[i];
      const tw = ctx.measureText(text).width;
      ctx.fillText(text, within(map.x(x) - tw / 2, tw, w), within(axisY + 3, line, h));
    });
    ys.values.forEach((y, i) => {
      if (y === 0) return;
      const text = ys.labels[i];
      const tw = ctx.measureText(text).width;
      ctx.fillText(text, within(axisX - tw - 5, tw, w), within(map.y(y) - line / 2, line, h));
    });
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
    if (this.#legend.length === 0) return;
    const line = 18;
    const room = Math.max(60, w * 0.6);
    const texts = this.#legend.map(({ label, text }) => elided(ctx, text ? `${label} = ${text}` : label, room));
    const widest = Math.max(...texts.map((t) => ctx.measureText(t).width));
    this.#box(ctx, 8, 8, widest + 44, line * texts.length + 8);
    ctx.textBaseline = 'middle';
    texts.forEach((text, i) => {
      const y = 12 + line * i + line / 2;
      ctx.strokeStyle = this.#legend[i].colour;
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
    const { x, values, lines } = this.#pointer;
    const px = map.x(x);
    ctx.strokeStyle = 'rgb(120 120 120)';
    ctx.lineWidth = 1;
    ctx.setLineDash([4, 3]);
    ctx.beginPath();
    ctx.moveTo(px, 0);
    ctx.lineTo(px, h);
    ctx.stroke();
    ctx.setLineDash([]);
    values.forEach((y, i) => {
      if (!Number.isFinite(y)) return;
      ctx.fillStyle = this.#legend[i].colour;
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
    if (ctx.canvas) this.canvas.dataset.readout = lines.join('\n');
  }

  async #showPointer(px) {
    if (!this.#view || !this.#frame) return;
    const generation = this.#generation;
    const v = this.#view;
    const x = v.xMin + (px / this.canvas.clientWidth) * (v.xMax - v.xMin);
    const answer = await this.#details.request({ what: 'plotReadout', x, size: this.#size() });
    if (!answer?.lines || generation !== this.#generation) return;
    this.#pointer = answer;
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
    c.addEventListener('dblclick', () => this.#move({ how: 'home' }));
    c.addEventListener('wheel', (event) => {
      if (!this.#view || event.deltaY === 0) return;
      event.preventDefault();
      const notches = -event.deltaY / 100;
      this.#move({ how: 'zoomAt', by: [kWheelNotchZoom ** -notches, event.offsetX, event.offsetY] });
    }, { passive: false });
    c.addEventListener('keydown', (event) => this.#onKey(event));
    $('plot-zoom-in').addEventListener('click', () => this.#move({ how: 'zoom', by: [1 / kKeyZoom] }));
    $('plot-zoom-out').addEventListener('click', () => this.#move({ how: 'zoom', by: [kKeyZoom] }));
    $('plot-home').addEventListener('click', () => this.#move({ how: 'home' }));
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
      this.#move({ how: 'drag', by: [now.x - before.x, now.y - before.y] });
      return;
    }
    const other = [...this.#pointers].find(([id]) => id !== event.pointerId)[1];
    const distance = (a) => Math.hypot(a.x - other.x, a.y - other.y);
    this.#pointers.set(event.pointerId, now);
    if (distance(now) === 0) return;
    const middle = [(now.x + other.x) / 2, (now.y + other.y) / 2];
    this.#move({ how: 'zoomAt', by: [distance(before) / distance(now), ...middle] });
  }

  #onKey(event) {
    if (!this.#view) return;
    const moves = {
      ArrowLeft: { how: 'pan', by: [-kKeyPan, 0] },
      ArrowRight: { how: 'pan', by: [kKeyPan, 0] },
      ArrowUp: { how: 'pan', by: [0, kKeyPan] },
      ArrowDown: { how: 'pan', by: [0, -kKeyPan] },
      '+': { how: 'zoom', by: [1 / kKeyZoom] },
      '=': { how: 'zoom', by: [1 / kKeyZoom] },
      '-': { how: 'zoom', by: [kKeyZoom] },
      _: { how: 'zoom', by: [kKeyZoom] },
      0: { how: 'home' },
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    this.#move(move);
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

  // The picture as it stands on the clipboard, as a PNG and, as the window's, as SVG.
  #copy() {
    if (!window.ClipboardItem) return;
    const png = new Promise((resolve) => this.canvas.toBlob(resolve));
    const [w, h] = this.#size();
    const svg = new SvgContext(this.canvas.getContext('2d'));
    this.#paint(svg, w, h);
    const types = { 'image/png': png };
    if (ClipboardItem.supports?.('image/svg+xml')) types['image/svg+xml'] = svg.blob(w, h);
    navigator.clipboard?.write([new ClipboardItem(types)]);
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

const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const kBaselines = { top: 'hanging', middle: 'central' };

// The part of a canvas's 2D context that the picture uses, writing what is
// drawn on it as SVG, so that the SVG is the picture on the canvas. Texts are
// measured on the canvas's own context.
class SvgContext {
  #parts = [];
  #path = '';
  #measure;
  fillStyle = '#000';
  strokeStyle = '#000';
  lineWidth = 1;
  lineJoin = 'miter';
  textBaseline = 'alphabetic';
  #dash = '';
  #font = '';

  constructor(measure) {
    this.#measure = measure;
  }

  set font(font) {
    this.#font = font;
    this.#measure.font = font;
  }

  setLineDash(dash) {
    this.#dash = dash.join(' ');
  }

  beginPath() {
    this.#path = '';
  }

  moveTo(x, y) {
    this.#path += `M${x.toFixed(2)} ${y.toFixed(2)}`;
  }

  lineTo(x, y) {
    this.#path += `L${x.toFixed(2)} ${y.toFixed(2)}`;
  }

  arc(x, y, r) {
    this.#path += `M${x - r} ${y}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`;
  }

  stroke() {
    if (!this.#path) return;
    const dash = this.#dash ? ` stroke-dasharray="${this.#dash}"` : '';
    this.#parts.push(`<path d="${this.#path}" fill="none" stroke="${this.strokeStyle}" ` +
      `stroke-width="${this.lineWidth}" stroke-linejoin="${this.lineJoin}"${dash}/>`);
  }

  fill() {
    this.#parts.push(`<path d="${this.#path}" fill="${this.fillStyle}"/>`);
  }

  fillRect(x, y, w, h) {
    this.#parts.push(`<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${this.fillStyle}"/>`);
  }

  strokeRect(x, y, w, h) {
    this.#parts.push(`<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="none" ` +
      `stroke="${this.strokeStyle}" stroke-width="${this.lineWidth}"/>`);
  }

  measureText(text) {
    return this.#measure.measureText(text);
  }

  fillText(text, x, y) {
    const baseline = kBaselines[this.textBaseline] ?? 'auto';
    this.#parts.push(`<text x="${x.toFixed(2)}" y="${y.toFixed(2)}" fill="${this.fillStyle}" ` +
      `style="font: ${this.#font}" dominant-baseline="${baseline}">${escaped(text)}</text>`);
  }

  blob(w, h) {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">` +
      `<title>图像</title>${this.#parts.join('')}</svg>`;
    return new Blob([svg], { type: 'image/svg+xml' });
  }
}
