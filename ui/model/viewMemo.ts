// What a view build made from its inputs, kept for the next build of the same view. Snapshot tables are
// never changed in place: a refresh gives a changed table a new list and leaves every other list as it
// was. So a part built from the same lists (and the same other parts) is the same, and is taken again
// instead of being made anew; after one entry only the parts that read its table are rebuilt, and a
// part whose list only grew at its end can add to what it made before.

export type Inputs = readonly unknown[];

/** What a part was made from and what it gave, the last time it was made. */
export interface LastPart<T> {
  inputs: Inputs;
  value: T;
}

interface KeptRows {
  inputs: Inputs;
  made: WeakMap<object, unknown>;
  /** The list last mapped and what it gave. */
  rows: readonly object[];
  mapped: unknown[];
}

/** The parts of one view (the current cycle, one earlier cycle, the whole history) from its last build. */
export interface ViewParts {
  /**
   * `make(last)`, or what it gave last time when every input is the very same (by identity). `last` is
   * the part as the last build made it, with its inputs then (none without a memo), for a part that can
   * be brought up to date from it more cheaply than made anew.
   */
  part<T>(name: string, inputs: Inputs, make: (last: LastPart<T> | undefined) => T): T;
  /**
   * `rows.map(make)`. With the same `inputs` as the last build, the same list gives the same result, a
   * list grown at its end maps only the rows added, and a row met before gives what it gave then.
   * `make` must read nothing but the row and `inputs`.
   */
  rows<R extends object, T>(name: string, rows: readonly R[], inputs: Inputs, make: (row: R) => T): T[];
  /**
   * A part made from `lists` and `inputs`, as `part` does. When the last build made it from the very
   * same `inputs` and each list since only grew at its end, `grow(last, addedFrom)` brings what it gave
   * then up to date, `addedFrom` naming where each list's added rows start; `make()` otherwise, or when
   * `grow` gives null.
   */
  grown<T>(name: string, lists: readonly (readonly unknown[])[], inputs: Inputs, make: () => T, grow: (last: T, addedFrom: readonly number[]) => T | null): T;
}

/** Kept parts of every view an interface shows; one per open group. */
export interface ViewMemo {
  partsOf(viewKey: string): ViewParts;
}

// Views kept at once: the current cycle, the one chosen and the whole history, and one more.
const VIEWS_KEPT = 4;

const sameInputs = (a: Inputs, b: Inputs) => a.length === b.length && a.every((input, index) => Object.is(input, b[index]));

/**
 * How many rows of `earlier` open `later` when `later` only added rows after them (all of `earlier`),
 * or -1 when it changed otherwise. Rows are compared by identity.
 */
export function grownFrom<T>(earlier: readonly T[] | undefined, later: readonly T[]): number {
  if (!earlier || earlier.length > later.length) return -1;
  for (let position = 0; position < earlier.length; position += 1) if (earlier[position] !== later[position]) return -1;
  return earlier.length;
}

/** Where each list's added rows start, when every list only grew from the one at its place in `earlier`. */
function addedFrom(earlier: Inputs, lists: readonly (readonly unknown[])[]): number[] | null {
  const starts: number[] = [];
  for (let index = 0; index < lists.length; index += 1) {
    const grown = grownFrom(earlier[index] as readonly unknown[] | undefined, lists[index]);
    if (grown < 0) return null;
    starts.push(grown);
  }
  return starts;
}

function keptParts(): ViewParts {
  const kept = new Map<string, LastPart<unknown>>();
  const keptRows = new Map<string, KeptRows>();
  function part<T>(name: string, inputs: Inputs, make: (last: LastPart<T> | undefined) => T): T {
    const last = kept.get(name) as LastPart<T> | undefined;
    if (last && sameInputs(last.inputs, inputs)) return last.value;
    const value = make(last);
    kept.set(name, { inputs, value });
    return value;
  }
  return {
    part,
    grown<T>(name: string, lists: readonly (readonly unknown[])[], inputs: Inputs, make: () => T, grow: (last: T, addedFrom: readonly number[]) => T | null): T {
      // The lists go first among the inputs: the part is taken again only when they are the same lists too.
      return part<T>(name, [...lists, ...inputs], (last) => {
        const sameRest = last !== undefined && last.inputs.length === lists.length + inputs.length && sameInputs(last.inputs.slice(lists.length), inputs);
        const starts = sameRest ? addedFrom(last.inputs, lists) : null;
        return (starts && grow(last!.value, starts)) ?? make();
      });
    },
    rows<R extends object, T>(name: string, rows: readonly R[], inputs: Inputs, make: (row: R) => T): T[] {
      const last = keptRows.get(name);
      const sameMaker = last !== undefined && sameInputs(last.inputs, inputs);
      if (sameMaker && last.rows === rows) return last.mapped as T[];
      const made = sameMaker ? last.made : new WeakMap<object, unknown>();
      const madeOf = (row: R): T => {
        if (made.has(row)) return made.get(row) as T;
        const value = make(row);
        made.set(row, value);
        return value;
      };
      const grown = sameMaker ? grownFrom(last.rows as readonly R[], rows) : -1;
      const mapped =
        grown === rows.length ? (last!.mapped as T[]) : grown >= 0 ? (last!.mapped as T[]).concat(rows.slice(grown).map(madeOf)) : rows.map(madeOf);
      keptRows.set(name, { inputs, made, rows, mapped });
      return mapped;
    },
  };
}

/** Builds everything every time: a view built without a memo. */
export const NOTHING_KEPT: ViewParts = {
  part: (_name, _inputs, make) => make(undefined),
  rows: (_name, rows, _inputs, make) => rows.map((row) => make(row)),
  grown: (_name, _lists, _inputs, make) => make(),
};

export function createViewMemo(): ViewMemo {
  const views = new Map<string, ViewParts>();
  return {
    partsOf(viewKey) {
      let parts = views.get(viewKey);
      if (parts) {
        // Most recently used last, so the one left longest goes first.
        views.delete(viewKey);
      } else {
        parts = keptParts();
        if (views.size >= VIEWS_KEPT) views.delete(views.keys().next().value!);
      }
      views.set(viewKey, parts);
      return parts;
    },
  };
}
