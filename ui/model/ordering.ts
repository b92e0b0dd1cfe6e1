// Stable orderings of many rows by a text key with few distinct values (dates): a counting sort over
// the distinct keys costs one map look-up per row, where a comparison sort compares each row many times.
import { compareText } from "./reading";

/** The positions 0 … count−1 in order. */
export function positionsUpTo(count: number): number[] {
  const positions = new Array<number>(count);
  for (let position = 0; position < count; position += 1) positions[position] = position;
  return positions;
}

/**
 * `positions` (indexes into `keys`) reordered by their key, ascending or descending by UTF-16 code
 * units; positions with equal keys keep their order.
 */
export function orderByText(keys: readonly string[], positions: readonly number[], descending = false): number[] {
  const slotOfKey = new Map<string, number>();
  const distinctKeys: string[] = [];
  const slots = new Int32Array(positions.length);
  for (let index = 0; index < positions.length; index += 1) {
    const key = keys[positions[index]];
    let slot = slotOfKey.get(key);
    if (slot === undefined) {
      slot = distinctKeys.length;
      slotOfKey.set(key, slot);
      distinctKeys.push(key);
    }
    slots[index] = slot;
  }
  const slotsInOrder = positionsUpTo(distinctKeys.length).sort((a, b) => compareText(distinctKeys[a], distinctKeys[b]));
  if (descending) slotsInOrder.reverse();
  const slotSizes = new Int32Array(distinctKeys.length);
  for (const slot of slots) slotSizes[slot] += 1;
  const nextIndexOfSlot = new Int32Array(distinctKeys.length);
  let offset = 0;
  for (const slot of slotsInOrder) {
    nextIndexOfSlot[slot] = offset;
    offset += slotSizes[slot];
  }
  const ordered = new Array<number>(positions.length);
  for (let index = 0; index < positions.length; index += 1) ordered[nextIndexOfSlot[slots[index]]++] = positions[index];
  return ordered;
}
