// What a page or the command palette asks the shell to open: a listed record's detail dialog on the
// page that lists it, or a posted meeting in the meeting dialog to be corrected. The shell keeps the
// one request; the list that holds the asked-for row opens it and takes the request.
import { createContext, useCallback, useContext, useState } from "react";
import type { MeetingRow } from "../model/types";
import type { PageKey } from "./pageProps";

/** The posted meeting a correction replaces. */
export type CorrectedMeeting = Pick<MeetingRow, "id" | "reference" | "status" | "date" | "startsAt" | "location">;

export type RecordRequest = { page: PageKey; rowKey: string } | { correcting: CorrectedMeeting };

export interface RecordRequests {
  /** The row key asked for, until a list takes it. */
  requestedRow: string | null;
  /** A list that opened the asked-for row takes the request, so it is opened once. */
  take: (rowKey: string) => void;
  open: (request: RecordRequest) => void;
}

/** Outside the shell nothing asks, and a request goes nowhere. */
export const RecordRequestContext = createContext<RecordRequests>({
  requestedRow: null,
  take: () => undefined,
  open: () => undefined,
});

export function useRecordRequests(): RecordRequests {
  return useContext(RecordRequestContext);
}

/** The asked-for row as the shell holds it: `ask` puts a key (null withdraws it), `take` clears it once opened. */
export function useRowRequest() {
  const [requestedRow, ask] = useState<string | null>(null);
  const take = useCallback((rowKey: string) => ask((asked) => (asked === rowKey ? null : asked)), []);
  return { requestedRow, ask, take };
}
