// The plot without the drawing, as the desktop's plot model has it: the view
// (the rectangle of the plane that fills the plot) and its moves, the default
// view, the 1-2-5 ticks and how numbers are written on the plot.
import { undefinedValue } from './texts.js';

// The narrowest and widest views, so that the arithmetic of ticks stays exact enough.
const kMinSpan = 1e-9;
const kMaxSpan = 1e12;
// The default view's share of values ignored at either end, and its padding.
const kIgnoredShare = 0.02;
const kPadding = 0.08;
// How many widths of the middle half the values may reach beyond it.
const kFence = 4;
export const kFitSamples = 801;
export const kHomeX = { xMin: -10, xMax: 10 };

const clampSpan = (span) => Math.min(kMaxSpan, Math.max(kMinSpan, span));

// The view with its centre and spans kept within the limits; null when it leaves them.
export function limitedView(view) {
  const cx = (view.xMin + view.xMax) / 2;
  const cy = (view.yMin + view.yMax) / 2;
  const w = clampSpan(view.xMax - view.xMin);
  const h = clampSpan(view.yMax - view.yMin);
  if (!Number.isFinite(cx) || !Number.isFinite(cy) || Math.abs(cx) > kMaxSpan || Math.abs(cy) > kMaxSpan) {
    return null;
  }
  return { xMin: cx - w / 2, xMax: cx + w / 2, yMin: cy - h / 2, yMax: cy + h / 2 };
}

// Moves the view by a fraction of its width and height (positive: right and up).
export function panned(view, xFraction, yFraction) {
  const dx = xFraction * (view.xMax - view.xMin);
  const dy = yFraction * (view.yMax - view.yMin);
  return limitedView({ xMin: view.xMin + dx, xMax: view.xMax + dx, yMin: view.yMin + dy, yMax: view.yMax + dy });
}

// Scales the view by `factor` (below 1 zooms in), keeping the plane's point `anchor` in place.
export function zoomed(view, factor, anchor) {
  const width = view.xMax - view.xMin;
  const height = view.yMax - view.yMin;
  const at = anchor ?? { x: (view.xMin + view.xMax) / 2, y: (view.yMin + view.yMax) / 2 };
  const w = clampSpan(width * factor);
  const h = clampSpan(height * factor);
  const xMin = at.x - ((at.x - view.xMin) / width) * w;
  const yMin = at.y - ((at.y - view.yMin) / height) * h;
  return limitedView({ xMin, xMax: xMin + w, yMin, yMax: yMin + h });
}

function quantile(sorted, share) {
  return sorted[Math.round(share * (sorted.length - 1))];
}

// The y range that shows most values, taking in the x axis when it lies close:
// the few per cent at either end are dropped, and so is whatever lies far
// outside the middle half, which a pole's values still do after that.
export function robustRange(values) {
  if (values.length === 0) return [-10, 10];
  const sorted = Float64Array.from(values).sort();
  const q1 = quantile(sorted, 0.25);
  const q3 = quantile(sorted, 0.75);
  const fence = kFence * (q3 - q1);
  let lo = Math.max(quantile(sorted, kIgnoredShare), q1 - fence);
  let hi = Math.min(quantile(sorted, 1 - kIgnoredShare), q3 + fence);
  if (hi - lo <= 1e-12 * Math.max(1, Math.abs(hi))) {
    const half = lo === 0 ? 1 : Math.abs(lo) / 2;
    return [lo - half, lo + half];
  }
  if (lo > 0 && lo < (hi - lo) / 2) lo = 0;
  if (hi < 0 && -hi < (hi - lo) / 2) hi = 0;
  const pad = (hi - lo) * kPadding;
  return [Math.max(lo - pad, -kMaxSpan), Math.min(hi + pad, kMaxSpan)];
}

// Ticks for [lo, hi] about `spacing` units apart, rounded up to a 1-2-5 step:
// multiples of the step, so that 0 is exactly 0.
export function niceTicks(lo, hi, spacing) {
  const ticks = { step: 1, values: [] };
  if (!(hi > lo) || !(spacing > 0)) return ticks;
  const magnitude = 10 ** Math.floor(Math.log10(spacing));
  const leading = spacing / magnitude;
  const factor = leading <= 1 ? 1 : leading <= 2 ? 2 : leading <= 5 ? 5 : 10;
  ticks.step = factor * magnitude;
  for (let k = Math.ceil(lo / ticks.step); k * ticks.step <= hi; ++k) ticks.values.push(k * ticks.step);
  return ticks;
}

// printf's %g: `digits` significant digits, without trailing zeros.
export function gText(value, digits) {
  if (value === 0) return '0';
  const exponent = Math.floor(Math.log10(Math.abs(Number(value.toPrecision(digits)))));
  if (exponent < -4 || exponent >= digits) {
    const [mantissa, power] = value.toExponential(digits - 1).split('e');
    const trimmed = mantissa.includes('.') ? mantissa.replace(/\.?0+$/, '') : mantissa;
    const sign = power.startsWith('-') ? '-' : '+';
    return `${trimmed}e${sign}${power.replace(/^[-+]/, '').padStart(2, '0')}`;
  }
  const fixed = value.toFixed(Math.max(0, digits - 1 - exponent));
  return fixed.includes('.') ? fixed.replace(/\.?0+$/, '') : fixed;
}

// A tick's number, with as many decimals as the step needs.
export function tickLabel(value, step) {
  if (Math.abs(value) < step / 2) return '0';
  const largest = Math.max(Math.abs(value), step);
  if (largest >= 1e6 || step < 1e-4) {
    const digits = Math.max(1, Math.ceil(Math.log10(largest / step)) + 1);
    return gText(value, Math.min(digits, 15));
  }
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  return value.toFixed(decimals);
}

// The crosshair's x: the plane's x under the pointer rounded to the coarsest
// power of ten that one pixel of a view `pixels` wide does not exceed, and its
// text, so that the pointer on 0 reads 0 after any pan.
export function readoutX(x, view, pixels) {
  const pixel = (view.xMax - view.xMin) / Math.max(pixels, 1);
  const step = 10 ** Math.floor(Math.log10(pixel));
  const rounded = Math.round(x / step) * step;
  return { x: rounded === 0 ? 0 : rounded, text: tickLabel(rounded, step) };
}

// A curve's value at the crosshair.
export function valueText(y) {
  return Number.isFinite(y) ? gText(y, 6) : undefinedValue;
}

// The label of the derivative of order n: f(x), f′(x), f″(x), f‴(x), f⁽⁴⁾(x), ...
export function derivativeLabel(n) {
  const labels = ['f(x)', 'f′(x)', 'f″(x)', 'f‴(x)'];
  if (n < labels.length) return labels[n];
  const digits = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  return `f⁽${[...String(n)].map((d) => digits[d]).join('')}⁾(x)`;
}
