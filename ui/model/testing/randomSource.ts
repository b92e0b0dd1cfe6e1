// A small deterministic generator (mulberry32) for seeded random runs, so a failure can be run again
// step by step.
export function randomSource(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4_294_967_296;
  };
  return {
    next,
    below: (count: number) => Math.floor(next() * count),
    pick<T>(values: readonly T[]): T {
      return values[Math.floor(next() * values.length)];
    },
    chance: (odds: number) => next() < odds,
  };
}

export type Random = ReturnType<typeof randomSource>;
