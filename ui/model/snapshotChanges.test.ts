import { describe, expect, it } from "vitest";
import { applyRecordChanges, type ChangesReply, type RecordChange, type SnapshotRecords } from "./snapshotChanges";
import { LoggedRecords } from "./testing/loggedRecords";

/** A store with three members and one fine, and the snapshot held of it. */
function heldStore() {
  const store = new LoggedRecords();
  for (const name of ["Asha", "Baraka", "Chausiku"]) store.insert("members", { id: name.toLowerCase(), full_name: name });
  store.insert("fines", { id: "f1", amount: 2000 });
  return { store, held: store.snapshot() };
}

function changesOf(reply: ChangesReply): RecordChange[] {
  if (reply.full) throw new Error("expected a list of changes");
  return reply.changes;
}

/** The held records brought up to date from the store, which must succeed. */
function caughtUp(store: LoggedRecords, held: ReturnType<LoggedRecords["snapshot"]>): SnapshotRecords {
  const applied = applyRecordChanges(held.records, changesOf(store.changesSince(held.version)));
  if (!applied) throw new Error("the changes were not applied");
  return applied;
}

describe("applying the records written since a held version", () => {
  it("replaces a written row in its place, adds new rows at the end and leaves the other tables' lists as they were", () => {
    const { store, held } = heldStore();
    store.update("members", { full_name: "Baraka Juma" }, (row) => row.id === "baraka");
    store.insert("members", { id: "dotto", full_name: "Dotto" });
    store.insert("members", { id: "eliya", full_name: "Eliya" });
    // A replacement as an upsert sends it: without the creation time the host stamped at first.
    store.upsert("members", { id: "asha", full_name: "Asha Mussa" });

    const records = caughtUp(store, held);
    expect(records).toEqual(store.snapshot().records);
    expect((records.members as { id: string }[]).map((row) => row.id)).toEqual(["asha", "baraka", "chausiku", "dotto", "eliya"]);
    expect(records.members).not.toBe(held.records.members);
    expect(records.fines).toBe(held.records.fines);
    expect(records.organizations).toBeUndefined();
  });

  it("removes a deleted row, and drops the key of a table left empty as a snapshot does", () => {
    const { store, held } = heldStore();
    store.remove("members", "baraka");
    store.remove("fines", "f1");
    // A record made and removed again after the held version leaves only its deletion.
    store.insert("members", { id: "gone", full_name: "Gone" });
    store.remove("members", "gone");

    const records = caughtUp(store, held);
    expect(records).toEqual(store.snapshot().records);
    expect((records.members as { id: string }[]).map((row) => row.id)).toEqual(["asha", "chausiku"]);
    expect(Object.hasOwn(records, "fines")).toBe(false);
  });

  it("gives back the same records when nothing was written", () => {
    const { held } = heldStore();
    expect(applyRecordChanges(held.records, [])).toBe(held.records);
  });

  it("keeps step with every write when applied after each one", () => {
    const { store, held } = heldStore();
    let records: SnapshotRecords = held.records;
    let version = held.version;
    for (let step = 0; step < 20; step += 1) {
      if (step % 3 === 0) store.insert("members", { id: `n${step}`, full_name: `Mpya ${step}` });
      else if (step % 3 === 1) store.update("members", { notes: `hatua ${step}` }, (row) => row.id === `n${step - 1}`);
      else store.remove("members", `n${step - 2}`);
      const reply = store.changesSince(version);
      records = applyRecordChanges(records, changesOf(reply)) ?? records;
      version = reply.version;
      expect(records).toEqual(store.snapshot().records);
    }
  });

  it("applies a reply to the records it was made for even after they were brought further", () => {
    const { store, held } = heldStore();
    store.insert("members", { id: "dotto", full_name: "Dotto" });
    const changes = changesOf(store.changesSince(held.version));
    const first = applyRecordChanges(held.records, changes)!;
    const afterFirst = store.version();
    store.insert("members", { id: "eliya", full_name: "Eliya" });
    store.update("members", { notes: "mweka hazina" }, (row) => row.id === "dotto");
    expect(applyRecordChanges(first, changesOf(store.changesSince(afterFirst)))).toEqual(store.snapshot().records);
    expect(applyRecordChanges(held.records, changes)).toEqual(first);
  });
});

describe("changes whose place cannot be told for sure ask for the whole snapshot", () => {
  it.each([
    {
      name: "a new record written again after a later one was made",
      write: (store: LoggedRecords) => {
        store.insert("members", { id: "dotto", full_name: "Dotto" });
        store.insert("members", { id: "eliya", full_name: "Eliya" });
        store.update("members", { notes: "ameandikwa tena" }, (row) => row.id === "dotto");
      },
    },
    {
      name: "a held record removed and made again",
      write: (store: LoggedRecords) => {
        store.remove("members", "asha");
        store.insert("members", { id: "asha", full_name: "Asha tena" });
      },
    },
    {
      name: "a new record whose creation time was left out by a replacement",
      write: (store: LoggedRecords) => {
        store.insert("members", { id: "dotto", full_name: "Dotto" });
        store.upsert("members", { id: "dotto", full_name: "Dotto Juma" });
      },
    },
  ])("$name", ({ write }) => {
    const { store, held } = heldStore();
    write(store);
    expect(applyRecordChanges(held.records, changesOf(store.changesSince(held.version)))).toBeNull();
  });

  it.each<{ name: string; records: SnapshotRecords; change: RecordChange }>([
    { name: "a payload that does not carry the record's id", records: { members: [{ id: "a" }] }, change: { table: "members", id: "b", payload: { id: "c" } } },
    { name: "a payload that is not an object", records: {}, change: { table: "members", id: "b", payload: 7 } },
    { name: "a held row without an id", records: { members: [{ id: "a" }, { full_name: "?" }] }, change: { table: "members", id: "a", deleted: true as const } },
    { name: "two held rows with one id", records: { members: [{ id: "a" }, { id: "a" }] }, change: { table: "members", id: "b", payload: { id: "b", created_at: "t" } } },
  ])("$name", ({ records, change }) => {
    expect(applyRecordChanges(records, [change])).toBeNull();
  });

  it("reads rows without ids in a table no change touches as they are", () => {
    const records = { members: [{ id: "a" }], notes: [7, "x"] };
    const applied = applyRecordChanges(records, [{ table: "members", id: "b", payload: { id: "b", created_at: "t" } }]);
    expect(applied).toEqual({ members: [{ id: "a" }, { id: "b", created_at: "t" }], notes: [7, "x"] });
    expect(applied!.notes).toBe(records.notes);
  });
});
