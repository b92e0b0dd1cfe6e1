// Reads every group on this computer, one after another, for "Vikundi vyote": each group's records
// come from the host without leaving the open group, and only its overview line is kept.
import { useEffect, useState } from "react";
import { errorMessage } from "../../foundation/bridge";
import { hostCommands } from "../../foundation/hostCommands";
import { groupOverview, type GroupOverview } from "../../model/groupOverview";

export interface GroupLine {
  id: string;
  name: string;
  /** Null when the group could not be read; `failure` then says why. */
  overview: GroupOverview | null;
  failure: string | null;
}

export interface AllGroupsReading {
  lines: GroupLine[];
  /** How many groups there are, once the list is known. */
  total: number | null;
  done: boolean;
  failure: string | null;
}

/** "Inasoma kikundi 3 kati ya 30…" while reading the third group of thirty. */
export function readingText(read: number, total: number): string {
  return `Inasoma kikundi ${Math.min(read + 1, total)} kati ya ${total}…`;
}

export function useAllGroups(reportDate: string): AllGroupsReading {
  const [reading, setReading] = useState<AllGroupsReading>({ lines: [], total: null, done: false, failure: null });
  useEffect(() => {
    let current = true;
    setReading({ lines: [], total: null, done: false, failure: null });
    (async () => {
      const { workspaces } = await hostCommands.bootstrap();
      if (!current) return;
      setReading((before) => ({ ...before, total: workspaces.length }));
      for (const workspace of workspaces) {
        let line: GroupLine;
        try {
          const snapshot = await hostCommands.groupSnapshot(workspace.id);
          line = { id: workspace.id, name: workspace.name, overview: groupOverview(snapshot.records, reportDate), failure: null };
        } catch (error) {
          line = { id: workspace.id, name: workspace.name, overview: null, failure: errorMessage(error) };
        }
        if (!current) return;
        setReading((before) => ({ ...before, lines: [...before.lines, line] }));
      }
      setReading((before) => ({ ...before, done: true }));
    })().catch((error: unknown) => current && setReading((before) => ({ ...before, done: true, failure: errorMessage(error) })));
    return () => {
      current = false;
    };
  }, [reportDate]);
  return reading;
}
