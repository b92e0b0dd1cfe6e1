// A small bar-and-line chart drawn as plain SVG. Each point is a focusable slot whose figures show in
// a tooltip on hover or focus; the arrow keys move between points, and one Tab stop serves the chart.
import { ChartColumn } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { EmptyState } from "../blocks";
import { niceScale, slotLabels } from "./chartScale";

export interface BarSeries<Point> {
  label: string;
  color: string;
  value: (point: Point) => number;
}

export interface LineSeries<Point> extends BarSeries<Point> {
  /** Drawn against its own scale on the right, for a figure much larger than the bars. */
  rightAxis?: boolean;
}

export interface SeriesChartProps<Point> {
  title: string;
  points: readonly Point[];
  /** A short label under each point. */
  pointLabel: (point: Point) => string;
  /** The tooltip's lines for a point: a heading, then one line per figure. */
  describe: (point: Point) => string[];
  /** Axis labels. */
  axisLabel: (value: number) => string;
  bars?: BarSeries<Point>[];
  stacked?: boolean;
  lines?: LineSeries<Point>[];
  /** Shade the area under the first line. */
  area?: boolean;
  /** What the empty-state panel says when there are no points. */
  emptyText: string;
}

const HEIGHT = 210;
const MARGIN = { top: 12, bottom: 26, left: 52, right: 14 };
const RIGHT_AXIS_SPACE = 50;
const DEFAULT_WIDTH = 420;

/** The width the chart has on screen, followed as the window changes size. */
function useWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(DEFAULT_WIDTH);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => element.clientWidth > 0 && setWidth(element.clientWidth);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

function Legend<Point>({ series }: { series: BarSeries<Point>[] }) {
  return (
    <ul className="chart-legend">
      {series.map((item) => (
        <li key={item.label}>
          <span className="chart-swatch" style={{ background: item.color }} aria-hidden="true" />
          {item.label}
        </li>
      ))}
    </ul>
  );
}

/** The chart, or the empty-state panel in its place when there is nothing to draw. */
export function SeriesChart<Point>(props: SeriesChartProps<Point>) {
  if (props.points.length === 0) return <EmptyState icon={ChartColumn} title={props.title} description={props.emptyText} />;
  return <DrawnChart {...props} />;
}

function DrawnChart<Point>(props: SeriesChartProps<Point>) {
  const { title, points, pointLabel, describe, axisLabel, bars = [], stacked = false, lines = [], area = false } = props;
  const { ref, width } = useWidth();
  const [active, setActive] = useState<number | null>(null);
  const [focusIndex, setFocusIndex] = useState(0);
  const slotRefs = useRef<(SVGRectElement | null)[]>([]);

  useEffect(() => {
    if (focusIndex >= points.length) setFocusIndex(Math.max(0, points.length - 1));
  }, [points.length, focusIndex]);

  const leftLines = lines.filter((line) => !line.rightAxis);
  const rightLines = lines.filter((line) => line.rightAxis);
  const right = MARGIN.right + (rightLines.length > 0 ? RIGHT_AXIS_SPACE : 0);
  const plotWidth = Math.max(40, width - MARGIN.left - right);
  const plotHeight = HEIGHT - MARGIN.top - MARGIN.bottom;
  const slot = plotWidth / Math.max(1, points.length);

  const barTops = points.map((point) =>
    stacked ? [bars.reduce((sum, bar) => sum + Math.max(0, bar.value(point)), 0)] : bars.map((bar) => bar.value(point)),
  );
  const leftValues = [...barTops.flat(), ...points.flatMap((point) => leftLines.map((line) => line.value(point)))];
  const leftScale = niceScale(leftValues, plotHeight);
  const rightScale = niceScale(points.flatMap((point) => rightLines.map((line) => line.value(point))), plotHeight);
  const centre = (index: number) => MARGIN.left + slot * (index + 0.5);
  const labels = slotLabels(points.length, plotWidth);

  const moveFocus = (event: KeyboardEvent<SVGRectElement>, index: number) => {
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    const target = event.key === "Home" ? 0 : event.key === "End" ? points.length - 1 : step ? index + step : null;
    if (target === null || target < 0 || target >= points.length) return;
    event.preventDefault();
    setFocusIndex(target);
    slotRefs.current[target]?.focus();
  };

  const barWidth = Math.max(2, Math.min(34, (slot * 0.7) / (stacked ? 1 : Math.max(1, bars.length))));
  const tooltip = active === null ? null : describe(points[active]);
  const tooltipLeft = active === null ? 0 : centre(active);

  return (
    <figure className="chart panel">
      <figcaption className="chart-head">
        <h3 className="chart-title">{title}</h3>
        <Legend series={[...bars, ...lines]} />
      </figcaption>
      <div className="chart-body" ref={ref}>
        <svg width={width} height={HEIGHT} role="group" aria-label={title} className="chart-svg">
          {leftScale.ticks.map((tick) => (
            <g key={`l${tick}`} className="chart-rule">
              <line x1={MARGIN.left} x2={MARGIN.left + plotWidth} y1={MARGIN.top + leftScale.y(tick)} y2={MARGIN.top + leftScale.y(tick)} />
              <text x={MARGIN.left - 6} y={MARGIN.top + leftScale.y(tick)} textAnchor="end" dominantBaseline="middle">
                {axisLabel(tick)}
              </text>
            </g>
          ))}
          {rightLines.length > 0 &&
            rightScale.ticks.map((tick) => (
              <text
                key={`r${tick}`}
                className="chart-axis-right"
                x={MARGIN.left + plotWidth + 6}
                y={MARGIN.top + rightScale.y(tick)}
                dominantBaseline="middle"
                fill={rightLines[0].color}
              >
                {axisLabel(tick)}
              </text>
            ))}
          {active !== null && (
            <rect className="chart-highlight" x={MARGIN.left + slot * active} y={MARGIN.top} width={slot} height={plotHeight} />
          )}
          {points.map((point, index) => {
            let stackBase = 0;
            return (
              <g key={index}>
                {bars.map((bar, barIndex) => {
                  const value = Math.max(0, bar.value(point));
                  const from = stacked ? stackBase : 0;
                  stackBase = stacked ? stackBase + value : stackBase;
                  const top = leftScale.y(from + value);
                  const x = stacked ? centre(index) - barWidth / 2 : centre(index) - (barWidth * bars.length) / 2 + barWidth * barIndex;
                  return (
                    <rect
                      key={bar.label}
                      x={x}
                      y={MARGIN.top + top}
                      width={barWidth}
                      height={Math.max(0, leftScale.y(from) - top)}
                      fill={bar.color}
                      rx={stacked ? 0 : 2}
                    />
                  );
                })}
                {labels.has(index) && (
                  <text className="chart-x-label" x={centre(index)} y={HEIGHT - 8} textAnchor="middle">
                    {pointLabel(point)}
                  </text>
                )}
              </g>
            );
          })}
          {lines.map((line, lineIndex) => {
            const scale = line.rightAxis ? rightScale : leftScale;
            const coordinates = points.map((point, index) => [centre(index), MARGIN.top + scale.y(line.value(point))] as const);
            const path = coordinates.map(([x, y]) => `${x},${y}`).join(" ");
            const base = MARGIN.top + scale.y(Math.max(0, scale.min));
            return (
              <g key={line.label}>
                {area && lineIndex === 0 && coordinates.length > 1 && (
                  <polygon
                    className="chart-area"
                    points={`${coordinates[0][0]},${base} ${path} ${coordinates[coordinates.length - 1][0]},${base}`}
                    fill={line.color}
                  />
                )}
                <polyline points={path} fill="none" stroke={line.color} strokeWidth={2.2} strokeLinejoin="round" />
                {coordinates.map(([x, y], index) => (
                  <circle key={index} cx={x} cy={y} r={active === index ? 4.5 : 3} fill="#fff" stroke={line.color} strokeWidth={2} />
                ))}
              </g>
            );
          })}
          {points.map((point, index) => {
            const text = describe(point).join("\n");
            return (
              <rect
                key={`slot${index}`}
                ref={(element) => {
                  slotRefs.current[index] = element;
                }}
                className="chart-slot"
                x={MARGIN.left + slot * index}
                y={MARGIN.top}
                width={slot}
                height={plotHeight}
                tabIndex={index === focusIndex ? 0 : -1}
                role="img"
                aria-label={text}
                onMouseEnter={() => setActive(index)}
                onMouseLeave={() => setActive(null)}
                onFocus={() => {
                  setFocusIndex(index);
                  setActive(index);
                }}
                onBlur={() => setActive(null)}
                onKeyDown={(event) => moveFocus(event, index)}
              >
                <title>{text}</title>
              </rect>
            );
          })}
        </svg>
        {tooltip && (
          <div
            className={`chart-tooltip${tooltipLeft > width / 2 ? " chart-tooltip-left" : ""}`}
            style={{ left: tooltipLeft }}
            aria-hidden="true"
          >
            <strong>{tooltip[0]}</strong>
            {tooltip.slice(1).map((line) => (
              <span key={line}>{line}</span>
            ))}
          </div>
        )}
      </div>
    </figure>
  );
}
