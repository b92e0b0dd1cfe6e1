// What a view build made from its inputs, kept for the next build of the same view. Snapshot tables are
// never changed in place: a refresh gives a changed table a new list and leaves every other list as it
// was. So a part built from the same lists (and the same other parts) is the same, and is taken again
// instead of being made anew; after one entry only the parts that read its table are rebuilt.

type Inputs = readonly unknown[];

interface Kept {
  inputs: Inputs;
  value: unknown;
}

interface KeptRows {
  inputs: Inputs;
  made: WeakMap<object, unknown>;
  /** The list last mapped and what it gave, given back whole while neither changed. */
  rows: readonly object[];
  mapped: unknown[];
}

/** The parts of one view (the current cycle, one earlier cycle, the whole history) from its last build. */
export interface ViewParts {
  /** `make()`, or what it gave last time when every input is the very same (by identity). */
  part<T>(name: string, inputs: Inputs, make: () => T): T;
  /**
   * `rows.map(make)`; a row met in the last build with the same `inputs` gives what it gave then, so
   * a list grown by one row makes only that row, and the same list gives the same result. `make` must
   * read nothing but the row and `inputs`.
   */
  rows<R extends object, T>(name: string, rows: readonly R[], inputs: Inputs, make: (row: R) => T): T[];
}

/** Kept parts of every view an interface shows; one per open group. */
export interface ViewMemo {
  partsOf(viewKey: string): ViewParts;
}

// Views kept at once: the current cycle, the one chosen and the whole history, and one more.
const VIEWS_KEPT = 4;

const sameInputs = (a: Inputs, b: Inputs) => a.length === b.length && a.every((input, index) => Object.is(input, b[index]));

function keptParts(): ViewParts {
  const kept = new Map<string, Kept>();
  const keptRows = new Map<string, KeptRows>();
  return {
    part(name, inputs, make) {
      const last = kept.get(name);
      if (last && sameInputs(last.inputs, inputs)) return last.value as ReturnType<typeof make>;
      const value = make();
      kept.set(name, { inputs, value });
      return value;
    },
    rows(name, rows, inputs, make) {
      let last = keptRows.get(name);
      if (last && last.rows === rows && sameInputs(last.inputs, inputs)) return last.mapped as ReturnType<typeof make>[];
      if (!last || !sameInputs(last.inputs, inputs)) last = { inputs, made: new WeakMap(), rows, mapped: [] };
      const { made } = last;
      const mapped = rows.map((row) => {
        if (made.has(row)) return made.get(row) as ReturnType<typeof make>;
        const value = make(row);
        made.set(row, value);
        return value;
      });
      keptRows.set(name, { inputs, made, rows, mapped });
      return mapped;
    },
  };
}

/** Builds everything every time: a view built without a memo. */
export const NOTHING_KEPT: ViewParts = {
  part: (_name, _inputs, make) => make(),
  rows: (_name, rows, _inputs, make) => rows.map((row) => make(row)),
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
