// The workspace store as components read it: one store per mounted screen, started with it.
import { useEffect, useState, useSyncExternalStore, type FormEvent } from "react";
import { createWorkspaceStore, windowSurroundings } from "./workspaceStore";

function formText(form: FormData, field: string): string {
  const value = form.get(field);
  return typeof value === "string" ? value : "";
}

export function useWorkspace() {
  const [store] = useState(() => createWorkspaceStore(windowSurroundings()));
  useEffect(() => store.start(), [store]);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  return {
    ...state,
    chooseCycle: store.chooseCycle,
    needHistory: store.needHistory,
    switchWorkspace: store.switchWorkspace,
    retry: store.retry,
    backToGroups: store.backToGroups,
    setSelectedWorkspace: store.setSelectedWorkspace,
    showLogin: store.showLogin,
    startCreating: store.startCreating,
    createWorkspace(event: FormEvent<HTMLFormElement>) {
      event.preventDefault();
      const form = new FormData(event.currentTarget);
      return store.createWorkspace({
        organizationName: formText(form, "organizationName"),
        email: formText(form, "email"),
        phone: formText(form, "phone"),
      });
    },
    openWorkspace(event: FormEvent<HTMLFormElement>) {
      event.preventDefault();
      return store.openWorkspace();
    },
  };
}

export type WorkspaceAccess = ReturnType<typeof useWorkspace>;
