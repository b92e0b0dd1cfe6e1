// Scales and labels of the dashboard's charts: round tick values and as many point labels as fit.

export interface Scale {
  min: number;
  max: number;
  ticks: number[];
  /** Distance from the top of the plot for a value. */
  y: (value: number) => number;
}

const TICK_COUNT = 4;
const LABEL_SPACING = 58;

/** 1, 2, 2.5 or 5 times a power of ten, never below 1: amounts are whole shillings, counts whole people. */
function roundStep(raw: number): number {
  if (!(raw > 1)) return 1;
  const power = 10 ** Math.floor(Math.log10(raw));
  const fraction = raw / power;
  const nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 2.5 ? 2.5 : fraction <= 5 ? 5 : 10;
  return nice * power;
}

/** A scale over the values (always including 0) with about four round ticks. */
export function niceScale(values: readonly number[], height: number): Scale {
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const step = roundStep((high - low) / TICK_COUNT);
  const min = Math.floor(low / step) * step;
  const max = Math.max(min + step, Math.ceil(high / step) * step);
  const ticks: number[] = [];
  for (let tick = min; tick <= max + step / 2; tick += step) ticks.push(tick);
  return { min, max, ticks, y: (value) => height - ((value - min) / (max - min)) * height };
}

/** Which of `count` points get a label under a plot this wide: every n-th, so that labels never crowd. */
export function slotLabels(count: number, plotWidth: number): Set<number> {
  const fits = Math.max(1, Math.floor(plotWidth / LABEL_SPACING));
  const every = Math.ceil(count / fits);
  const shown = new Set<number>();
  for (let index = 0; index < count; index += every) shown.add(index);
  return shown;
}
