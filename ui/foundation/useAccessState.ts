// The access screen's state: which groups exist, which one is open, and the hand-over to the shell.
import { useCallback, useEffect, useMemo, useRef, useState, type FormEvent } from "react";
import { todayIso } from "../model/format";
import { buildHistoryView } from "../model/ledgerView";
import { applyRecordChanges, type DataVersion } from "../model/snapshotChanges";
import type { DesktopUser, LedgerView } from "../model/types";
import { createViewMemo } from "../model/viewMemo";
import { buildCycleViews } from "../model/cycleViews";
import { errorMessage } from "./bridge";
import { DESKTOP_REFRESH_EVENT, DESKTOP_SIGNED_OUT_EVENT } from "./desktopRouter";
import { DESKTOP_RESTORED_EVENT, hostCommands, type BootstrapState, type Snapshot, type SnapshotScope } from "./hostCommands";

export type AccessMode = "loading" | "create" | "login" | "workspace";

function formText(form: FormData, field: string): string {
  const value = form.get(field);
  return typeof value === "string" ? value : "";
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

export function useAccessState() {
  const [mode, setMode] = useState<AccessMode>("loading");
  const [startup, setStartup] = useState<BootstrapState | null>(null);
  const [snapshot, setSnapshot] = useState<Snapshot | null>(null);
  // The snapshot shown and the version its records stand at, for the refresh after a write; kept
  // apart from the state because a refresh runs across renders.
  const held = useRef<{ snapshot: Snapshot; version: DataVersion | undefined; scope: SnapshotScope } | null>(null);
  // What needs the whole workspace rather than the current cycle's part of it: an earlier cycle
  // chosen, a member statement open (statements run across cycles).
  const wants = useRef<Wants>({ earlierCycle: "", statement: false });
  const neededScope = () => scopeFor(wants.current);
  // Counts the whole reads begun: one that a later one overtook is dropped.
  const wholeReads = useRef(0);
  const refreshing = useRef<{ running: Promise<void>; again: boolean } | null>(null);
  // "" follows the current cycle; an earlier cycle's id keeps it shown across refreshes, until the
  // group is left, another is opened or a backup is restored.
  const [chosenCycle, setChosenCycle] = useState("");
  // What the views' last builds made, so a refresh rebuilds only the parts its changed tables feed.
  const [memo] = useState(createViewMemo);
  const views = useMemo(() => (snapshot ? buildCycleViews(snapshot, chosenCycle, todayIso(), memo) : null), [snapshot, chosenCycle, memo]);
  // Every cycle at once is read only by the member statements: built when one is first shown, once per
  // snapshot that holds every cycle (null while the whole workspace is still being read).
  const historyView = useMemo(() => {
    let built: LedgerView | null = null;
    return snapshot ? () => (!snapshot.everyCycle ? null : (built ??= buildHistoryView(snapshot, todayIso(), memo))) : null;
  }, [snapshot, memo]);
  const currentCycleId = useRef("");
  currentCycleId.current = views?.current.currentCycle?.id ?? "";
  const [selectedWorkspace, setSelectedWorkspace] = useState("");
  const [activeWorkspace, setActiveWorkspace] = useState("");
  const [busy, setBusy] = useState(false);
  const [errorText, setErrorText] = useState("");

  const showFailure = useCallback((error: unknown) => setErrorText(errorMessage(error)), []);

  const loadStartup = useCallback(async () => {
    const state = await hostCommands.bootstrap();
    setStartup(state);
    const ids = state.workspaces.map((workspace) => workspace.id);
    setSelectedWorkspace((current) => (ids.includes(current) ? current : (ids[0] ?? "")));
    setMode(ids.length === 0 ? "create" : "login");
  }, []);

  /**
   * Reads the open group: the current cycle's part of it, or the whole workspace while something
   * needs every cycle. Only a refresh (or a change of what is needed) keeps the cycle chosen; any
   * other opening starts on the current one.
   */
  const loadWorkspace = useCallback(async (keepCycle = false) => {
    if (!keepCycle) wants.current.earlierCycle = "";
    const read = (wholeReads.current += 1);
    const scope = neededScope();
    const loaded = await hostCommands.snapshot(scope);
    if (read !== wholeReads.current) return;
    held.current = { snapshot: loaded, version: loaded.version, scope };
    window.__FERNO_DESKTOP_USER__ = loaded.user;
    setSnapshot(loaded);
    setChosenCycle(loaded.everyCycle ? wants.current.earlierCycle : "");
    setActiveWorkspace(loaded.workspaceId);
    setSelectedWorkspace(loaded.workspaceId);
    setMode("workspace");
  }, []);

  /**
   * After a write: applies the records written since the held version. The whole group is read
   * instead when none is held, when the host says the held version is too old or from another file,
   * and when the changes cannot be applied for sure.
   */
  const catchUp = useCallback(async () => {
    const before = held.current;
    if (!before?.version) return loadWorkspace(true);
    const reply = await hostCommands.changesSince(before.version);
    // A whole read (another group, a restore) came in meanwhile: these changes are not its own.
    if (held.current !== before) return;
    const records = reply.full ? null : applyRecordChanges(before.snapshot.records, reply.changes);
    if (!records) return loadWorkspace(true);
    // The signed-in user is read with the changes: a role changed meanwhile shows at once.
    const user = reply.user && !sameUser(reply.user, before.snapshot.user) ? reply.user : before.snapshot.user;
    if (user !== before.snapshot.user) window.__FERNO_DESKTOP_USER__ = user;
    const next =
      records === before.snapshot.records && user === before.snapshot.user
        ? before.snapshot
        : { ...before.snapshot, records, user, version: reply.version };
    held.current = { ...before, snapshot: next, version: reply.version };
    setSnapshot(next);
  }, [loadWorkspace]);

  /**
   * Refreshes asked for while one runs make one more run after it, which reads what they wrote; a
   * failure is reported once that last run failed too.
   */
  const refresh = useCallback(() => {
    if (refreshing.current) {
      refreshing.current.again = true;
      return refreshing.current.running;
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
        refreshing.current = null;
      }
    })();
    refreshing.current = run;
    return run.running;
  }, [catchUp]);

  /**
   * Brings the held records in line with what is needed now: the whole workspace read when an
   * earlier cycle or a statement needs it, the current cycle's part read again once nothing does.
   */
  const settleScope = useCallback(async () => {
    const now = held.current;
    if (!now) return;
    const scope = neededScope();
    if (scope === "every" && !now.snapshot.everyCycle) return loadWorkspace(true);
    setChosenCycle(wants.current.earlierCycle);
    if (scope === "current" && now.scope === "every") return loadWorkspace(true);
    // Held as it is: a read of another scope still under way is no longer wanted.
    wholeReads.current += 1;
  }, [loadWorkspace]);

  /** Shows an earlier cycle's figures (read first when not held); the current cycle's id or "" goes back. */
  const chooseCycle = useCallback(
    (cycleId: string) => {
      wants.current.earlierCycle = cycleId === currentCycleId.current ? "" : cycleId;
      return settleScope().catch(showFailure);
    },
    [settleScope, showFailure],
  );

  /** A member statement is shown (true) or closed (false): statements read every cycle. */
  const needHistory = useCallback(
    (needed: boolean) => {
      wants.current.statement = needed;
      return settleScope().catch(showFailure);
    },
    [settleScope, showFailure],
  );

  const leaveWorkspace = useCallback(() => {
    wants.current.earlierCycle = "";
    held.current = null;
    wholeReads.current += 1;
    window.__FERNO_DESKTOP_USER__ = null;
    setSnapshot(null);
    setChosenCycle("");
  }, []);

  useEffect(() => {
    // A cancellable timer keeps development's double mount from loading the state twice.
    const timer = window.setTimeout(() => loadStartup().catch(showFailure), 0);
    const onRefresh = () => refresh().catch(showFailure);
    const onSignedOut = () => {
      leaveWorkspace();
      loadStartup().catch(showFailure);
    };
    // A restore may have added a group and has opened it: the list and the group are read again.
    const onRestored = () => {
      setErrorText("");
      hostCommands
        .bootstrap()
        .then(setStartup)
        .then(() => loadWorkspace())
        .catch(showFailure);
    };
    window.addEventListener(DESKTOP_REFRESH_EVENT, onRefresh);
    window.addEventListener(DESKTOP_SIGNED_OUT_EVENT, onSignedOut);
    window.addEventListener(DESKTOP_RESTORED_EVENT, onRestored);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener(DESKTOP_REFRESH_EVENT, onRefresh);
      window.removeEventListener(DESKTOP_SIGNED_OUT_EVENT, onSignedOut);
      window.removeEventListener(DESKTOP_RESTORED_EVENT, onRestored);
    };
  }, [loadStartup, loadWorkspace, leaveWorkspace, refresh, showFailure]);

  async function submitting(work: () => Promise<void>) {
    setBusy(true);
    setErrorText("");
    try {
      await work();
    } catch (error) {
      showFailure(error);
    } finally {
      setBusy(false);
    }
  }

  function createWorkspace(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const form = new FormData(event.currentTarget);
    return submitting(async () => {
      const created = await hostCommands.createWorkspace({
        organizationName: formText(form, "organizationName"),
        email: formText(form, "email"),
        phone: formText(form, "phone"),
      });
      setStartup(await hostCommands.bootstrap());
      setSelectedWorkspace(created.workspaceId);
      await loadWorkspace();
    });
  }

  function openWorkspace(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!startup?.workspaces.length || !selectedWorkspace) return;
    return submitting(async () => {
      await hostCommands.login({ workspaceId: selectedWorkspace });
      await loadWorkspace();
    });
  }

  async function switchWorkspace(workspaceId: string) {
    setErrorText("");
    leaveWorkspace();
    setActiveWorkspace("");
    setSelectedWorkspace(workspaceId);
    try {
      await hostCommands.login({ workspaceId });
      await loadWorkspace();
    } catch (error) {
      showFailure(error);
    }
  }

  /** After a failed start-up or switch: try the same step again. */
  function retry() {
    if (mode === "workspace") return switchWorkspace(selectedWorkspace);
    setErrorText("");
    return loadStartup().catch(showFailure);
  }

  /** After a failed switch: give up on that group and show the list again. */
  function backToGroups() {
    setErrorText("");
    return loadStartup().catch(showFailure);
  }

  function startCreating() {
    setErrorText("");
    setMode("create");
  }

  return {
    mode,
    startup,
    /** The chosen cycle's view: the current one's unless an earlier cycle is chosen. */
    view: views?.view ?? null,
    /** The current cycle's view, where every new entry goes. */
    currentView: views?.current ?? null,
    /** Every cycle's rows in one view, built on first call; null while the whole workspace is read. */
    historyView,
    chooseCycle,
    needHistory,
    selectedWorkspace,
    activeWorkspace,
    busy,
    errorText,
    setSelectedWorkspace,
    showLogin: () => setMode("login"),
    startCreating,
    createWorkspace,
    openWorkspace,
    switchWorkspace,
    retry,
    backToGroups,
  };
}

export type AccessState = ReturnType<typeof useAccessState>;
