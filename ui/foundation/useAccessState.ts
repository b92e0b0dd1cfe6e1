// The access screen's state: which groups exist, which one is open, and the hand-over to the shell.
import { useCallback, useEffect, useMemo, useState, type FormEvent } from "react";
import { buildHistoryView } from "../model/ledgerView";
import type { LedgerSnapshot, LedgerView } from "../model/types";
import { buildCycleViews } from "../shell/cycleChoice";
import { errorMessage } from "./bridge";
import { DESKTOP_REFRESH_EVENT, DESKTOP_SIGNED_OUT_EVENT } from "./desktopRouter";
import { DESKTOP_RESTORED_EVENT, hostCommands, type BootstrapState } from "./hostCommands";

export type AccessMode = "loading" | "create" | "login" | "workspace";

function formText(form: FormData, field: string): string {
  const value = form.get(field);
  return typeof value === "string" ? value : "";
}

export function useAccessState() {
  const [mode, setMode] = useState<AccessMode>("loading");
  const [startup, setStartup] = useState<BootstrapState | null>(null);
  const [snapshot, setSnapshot] = useState<LedgerSnapshot | null>(null);
  // "" follows the current cycle; an earlier cycle's id keeps it shown across refreshes, until the
  // group is left, another is opened or a backup is restored.
  const [chosenCycle, setChosenCycle] = useState("");
  const views = useMemo(() => (snapshot ? buildCycleViews(snapshot, chosenCycle) : null), [snapshot, chosenCycle]);
  // Every cycle at once is read only by the member statements: built when one is first shown, once per snapshot.
  const historyView = useMemo(() => {
    let built: LedgerView | null = null;
    return snapshot ? () => (built ??= buildHistoryView(snapshot)) : null;
  }, [snapshot]);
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

  /** Reads the open group; only a refresh keeps the cycle chosen, any other opening starts on the current one. */
  const loadWorkspace = useCallback(async (keepCycle = false) => {
    const loaded = await hostCommands.snapshot();
    window.__FERNO_DESKTOP_USER__ = loaded.user;
    setSnapshot(loaded);
    if (!keepCycle) setChosenCycle("");
    setActiveWorkspace(loaded.workspaceId);
    setSelectedWorkspace(loaded.workspaceId);
    setMode("workspace");
  }, []);

  const leaveWorkspace = useCallback(() => {
    window.__FERNO_DESKTOP_USER__ = null;
    setSnapshot(null);
    setChosenCycle("");
  }, []);

  useEffect(() => {
    // A cancellable timer keeps development's double mount from loading the state twice.
    const timer = window.setTimeout(() => loadStartup().catch(showFailure), 0);
    const onRefresh = () => loadWorkspace(true).catch(showFailure);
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
  }, [loadStartup, loadWorkspace, leaveWorkspace, showFailure]);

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
    /** Every cycle's rows in one view, built on first call. */
    historyView,
    chooseCycle: setChosenCycle,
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
