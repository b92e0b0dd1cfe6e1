// The open workspace as the whole interface reads it: which groups exist, which one is open, its
// snapshot and the views built from it, kept up to date after every write. A plain store, so that its
// rules run and are tested without React; screens read it through `useWorkspace`.
import { todayIso } from "../model/format";
import { buildHistoryView } from "../model/ledgerView";
import { applyRecordChanges, type DataVersion } from "../model/snapshotChanges";
import type { DesktopUser, LedgerView } from "../model/types";
import { createViewMemo } from "../model/viewMemo";
import { buildCycleViews } from "../model/cycleViews";
import { errorMessage } from "./bridge";
import { DESKTOP_REFRESH_EVENT, DESKTOP_SIGNED_OUT_EVENT } from "./desktopRouter";
import {
  DESKTOP_RESTORED_EVENT,
  hostCommands,
  type BootstrapState,
  type CreateWorkspaceValues,
  type Snapshot,
  type SnapshotScope,
} from "./hostCommands";

export type AccessMode = "loading" | "create" | "login" | "workspace";

export interface WorkspaceState {
  mode: AccessMode;
  startup: BootstrapState | null;
  /** The chosen cycle's view: the current one's unless an earlier cycle is chosen. */
  view: LedgerView | null;
  /** The current cycle's view, where every new entry goes. */
  currentView: LedgerView | null;
  /** Every cycle's rows in one view, built on first call; null while the whole workspace is read. */
  historyView: (() => LedgerView | null) | null;
  selectedWorkspace: string;
  activeWorkspace: string;
  busy: boolean;
  errorText: string;
}

/** What the store reaches outside itself; the window and the host in the program. */
export interface WorkspaceSurroundings {
  commands: Pick<typeof hostCommands, "bootstrap" | "snapshot" | "changesSince" | "createWorkspace" | "login">;
  /** Where the refresh, sign-out and restore events arrive. */
  events: EventTarget;
  /** Tells the forms who is signed in. */
  setUser: (user: DesktopUser | null) => void;
}

export function windowSurroundings(): WorkspaceSurroundings {
  return {
    commands: hostCommands,
    events: window,
    setUser: (user) => {
      window.__FERNO_DESKTOP_USER__ = user;
    },
  };
}

function sameUser(a: DesktopUser, b: DesktopUser | null | undefined): boolean {
  return !!b && a.id === b.id && a.displayName === b.displayName && a.email === b.email && a.phone === b.phone && a.role === b.role;
}

interface Wants {
  /** The earlier cycle chosen; "" while the current one is shown. */
  earlierCycle: string;
  statement: boolean;
}

function scopeFor(wants: Wants): SnapshotScope {
  return wants.earlierCycle || wants.statement ? "every" : "current";
}

/** What the views are built from; kept beside the state the screens read. */
interface Source {
  snapshot: Snapshot | null;
  /** "" follows the current cycle; an earlier cycle's id keeps it shown across refreshes. */
  chosenCycle: string;
}

type Change = Partial<Omit<WorkspaceState, "view" | "currentView" | "historyView">> & Partial<Source>;

export function createWorkspaceStore({ commands, events, setUser }: WorkspaceSurroundings) {
  let state: WorkspaceState = {
    mode: "loading",
    startup: null,
    view: null,
    currentView: null,
    historyView: null,
    selectedWorkspace: "",
    activeWorkspace: "",
    busy: false,
    errorText: "",
  };
  let source: Source = { snapshot: null, chosenCycle: "" };
  const listeners = new Set<() => void>();
  // The snapshot shown and the version its records stand at, for the refresh after a write.
  let held: { snapshot: Snapshot; version: DataVersion | undefined; scope: SnapshotScope } | null = null;
  // What needs the whole workspace rather than the current cycle's part of it: an earlier cycle
  // chosen, a member statement open (statements run across cycles).
  const wants: Wants = { earlierCycle: "", statement: false };
  // Counts the whole reads begun: one that a later one overtook is dropped.
  let wholeReads = 0;
  let refreshing: { running: Promise<void>; again: boolean } | null = null;
  // What the views' last builds made, so a refresh rebuilds only the parts its changed tables feed.
  const memo = createViewMemo();

  function cycleViews({ snapshot, chosenCycle }: Source): Pick<WorkspaceState, "view" | "currentView"> {
    if (!snapshot) return { view: null, currentView: null };
    const views = buildCycleViews(snapshot, chosenCycle, todayIso(), memo);
    return { view: views.view, currentView: views.current };
  }

  /** Every cycle at once is read only by the member statements: built when one is first shown. */
  function historyOf(snapshot: Snapshot | null): WorkspaceState["historyView"] {
    if (!snapshot) return null;
    let built: LedgerView | null = null;
    return () => (!snapshot.everyCycle ? null : (built ??= buildHistoryView(snapshot, todayIso(), memo)));
  }

  function change({ snapshot = source.snapshot, chosenCycle = source.chosenCycle, ...rest }: Change) {
    const next: Source = { snapshot, chosenCycle };
    const newSnapshot = next.snapshot !== source.snapshot;
    const views = newSnapshot || next.chosenCycle !== source.chosenCycle ? cycleViews(next) : {};
    const history = newSnapshot ? { historyView: historyOf(next.snapshot) } : {};
    source = next;
    state = { ...state, ...rest, ...views, ...history };
    for (const listener of listeners) listener();
  }

  const showFailure = (error: unknown) => change({ errorText: errorMessage(error) });

  async function loadStartup() {
    const startup = await commands.bootstrap();
    const ids = startup.workspaces.map((workspace) => workspace.id);
    change({
      startup,
      selectedWorkspace: ids.includes(state.selectedWorkspace) ? state.selectedWorkspace : (ids[0] ?? ""),
      mode: ids.length === 0 ? "create" : "login",
    });
  }

  /**
   * Reads the open group: the current cycle's part of it, or the whole workspace while something
   * needs every cycle. Only a refresh (or a change of what is needed) keeps the cycle chosen; any
   * other opening starts on the current one.
   */
  async function loadWorkspace(keepCycle = false) {
    if (!keepCycle) wants.earlierCycle = "";
    const read = (wholeReads += 1);
    const scope = scopeFor(wants);
    const loaded = await commands.snapshot(scope);
    if (read !== wholeReads) return;
    held = { snapshot: loaded, version: loaded.version, scope };
    setUser(loaded.user);
    change({
      snapshot: loaded,
      chosenCycle: loaded.everyCycle ? wants.earlierCycle : "",
      activeWorkspace: loaded.workspaceId,
      selectedWorkspace: loaded.workspaceId,
      mode: "workspace",
    });
  }

  /**
   * After a write: applies the records written since the held version. The whole group is read
   * instead when none is held, when the host says the held version is too old or from another file,
   * and when the changes cannot be applied for sure.
   */
  async function catchUp() {
    const before = held;
    if (!before?.version) return loadWorkspace(true);
    const reply = await commands.changesSince(before.version);
    // A whole read (another group, a restore) came in meanwhile: these changes are not its own.
    if (held !== before) return;
    const records = reply.full ? null : applyRecordChanges(before.snapshot.records, reply.changes);
    if (!records) return loadWorkspace(true);
    // The signed-in user is read with the changes: a role changed meanwhile shows at once.
    const user = reply.user && !sameUser(reply.user, before.snapshot.user) ? reply.user : before.snapshot.user;
    if (user !== before.snapshot.user) setUser(user);
    const next =
      records === before.snapshot.records && user === before.snapshot.user
        ? before.snapshot
        : { ...before.snapshot, records, user, version: reply.version };
    held = { ...before, snapshot: next, version: reply.version };
    change({ snapshot: next });
  }

  /**
   * Refreshes asked for while one runs make one more run after it, which reads what they wrote; a
   * failure is reported once that last run failed too.
   */
  function refresh(): Promise<void> {
    if (refreshing) {
      refreshing.again = true;
      return refreshing.running;
    }
    const run = { running: Promise.resolve(), again: true };
    run.running = (async () => {
      try {
        let failed = false;
        let failure: unknown;
        while (run.again) {
          run.again = false;
          try {
            await catchUp();
            failed = false;
          } catch (error) {
            failed = true;
            failure = error;
          }
        }
        if (failed) throw failure;
      } finally {
        refreshing = null;
      }
    })();
    refreshing = run;
    return run.running;
  }

  /**
   * Brings the held records in line with what is needed now: the whole workspace read when an
   * earlier cycle or a statement needs it, the current cycle's part read again once nothing does.
   */
  async function settleScope() {
    const now = held;
    if (!now) return;
    const scope = scopeFor(wants);
    if (scope === "every" && !now.snapshot.everyCycle) return loadWorkspace(true);
    change({ chosenCycle: wants.earlierCycle });
    if (scope === "current" && now.scope === "every") return loadWorkspace(true);
    // Held as it is: a read of another scope still under way is no longer wanted.
    wholeReads += 1;
  }

  /** Forgets the open group; the caller says what the screens show instead. */
  function leaveWorkspace(shown: Change = {}) {
    wants.earlierCycle = "";
    held = null;
    wholeReads += 1;
    setUser(null);
    change({ ...shown, snapshot: null, chosenCycle: "" });
  }

  async function submitting(work: () => Promise<void>) {
    change({ busy: true, errorText: "" });
    try {
      await work();
    } catch (error) {
      showFailure(error);
    } finally {
      change({ busy: false });
    }
  }

  async function switchWorkspace(workspaceId: string) {
    leaveWorkspace({ errorText: "", activeWorkspace: "", selectedWorkspace: workspaceId });
    try {
      await commands.login({ workspaceId });
      await loadWorkspace();
    } catch (error) {
      showFailure(error);
    }
  }

  return {
    getState: (): WorkspaceState => state,

    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },

    /** Reads the group list and follows the window's events; the returned function stops both. */
    start(): () => void {
      // A cancellable timer keeps development's double mount from loading the state twice.
      const timer = setTimeout(() => loadStartup().catch(showFailure), 0);
      const onRefresh = () => refresh().catch(showFailure);
      const onSignedOut = () => {
        leaveWorkspace();
        loadStartup().catch(showFailure);
      };
      // A restore may have added a group and has opened it: the list and the group are read again.
      const onRestored = () => {
        change({ errorText: "" });
        commands
          .bootstrap()
          .then((startup) => change({ startup }))
          .then(() => loadWorkspace())
          .catch(showFailure);
      };
      events.addEventListener(DESKTOP_REFRESH_EVENT, onRefresh);
      events.addEventListener(DESKTOP_SIGNED_OUT_EVENT, onSignedOut);
      events.addEventListener(DESKTOP_RESTORED_EVENT, onRestored);
      return () => {
        clearTimeout(timer);
        events.removeEventListener(DESKTOP_REFRESH_EVENT, onRefresh);
        events.removeEventListener(DESKTOP_SIGNED_OUT_EVENT, onSignedOut);
        events.removeEventListener(DESKTOP_RESTORED_EVENT, onRestored);
      };
    },

    refresh,

    /** Shows an earlier cycle's figures (read first when not held); the current cycle's id or "" goes back. */
    chooseCycle(cycleId: string) {
      wants.earlierCycle = cycleId === (state.currentView?.currentCycle?.id ?? "") ? "" : cycleId;
      return settleScope().catch(showFailure);
    },

    /** A member statement is shown (true) or closed (false): statements read every cycle. */
    needHistory(needed: boolean) {
      wants.statement = needed;
      return settleScope().catch(showFailure);
    },

    createWorkspace(values: CreateWorkspaceValues) {
      return submitting(async () => {
        const created = await commands.createWorkspace(values);
        change({ startup: await commands.bootstrap(), selectedWorkspace: created.workspaceId });
        await loadWorkspace();
      });
    },

    /** Opens the group chosen in the list. */
    openWorkspace() {
      const workspaceId = state.selectedWorkspace;
      if (!state.startup?.workspaces.length || !workspaceId) return;
      return submitting(async () => {
        await commands.login({ workspaceId });
        await loadWorkspace();
      });
    },

    switchWorkspace,

    /** After a failed start-up or switch: try the same step again. */
    retry() {
      if (state.mode === "workspace") return switchWorkspace(state.selectedWorkspace);
      change({ errorText: "" });
      return loadStartup().catch(showFailure);
    },

    /** After a failed switch: give up on that group and show the list again. */
    backToGroups() {
      change({ errorText: "" });
      return loadStartup().catch(showFailure);
    },

    setSelectedWorkspace: (workspaceId: string) => change({ selectedWorkspace: workspaceId }),
    showLogin: () => change({ mode: "login" }),
    startCreating: () => change({ errorText: "", mode: "create" }),
  };
}

export type WorkspaceStore = ReturnType<typeof createWorkspaceStore>;
