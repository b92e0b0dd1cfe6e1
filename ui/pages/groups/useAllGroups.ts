// Reads every group on this computer, one after another, for "Vikundi vyote": each group's records
// come from the host without leaving the open group, and only its overview line is kept.
import { useEffect, useState } from "react";
import { errorMessage } from "../../foundation/bridge";
import { hostCommands } from "../../foundation/hostCommands";
import { readGroupLines, type GroupOverview } from "../../model/groupOverview";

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
      const names = new Map(workspaces.map((workspace) => [workspace.id, workspace.name]));
      await readGroupLines(
        workspaces.map((workspace) => workspace.id),
        hostCommands.groupSnapshot,
        reportDate,
        (read) => {
          if (!current) return false;
          const line: GroupLine = {
            id: read.workspaceId,
            name: names.get(read.workspaceId) ?? "",
            overview: "overview" in read ? read.overview : null,
            failure: "failure" in read ? errorMessage(read.failure) : null,
          };
          setReading((before) => ({ ...before, lines: [...before.lines, line] }));
          return true;
        },
      );
      if (!current) return;
      setReading((before) => ({ ...before, done: true }));
    })().catch((error: unknown) => current && setReading((before) => ({ ...before, done: true, failure: errorMessage(error) })));
    return () => {
      current = false;
    };
  }, [reportDate]);
  return reading;
}
