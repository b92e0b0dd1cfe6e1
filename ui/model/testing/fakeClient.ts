// A data client for tests: records every awaited query in the shape "desktop_mutate" receives and
// answers it through a scripted responder.
import type { ClientResult, LedgerClient, LedgerQuery } from "../ledgerClient";

export interface RecordedRequest {
  table: string;
  action: "query" | "insert" | "update" | "upsert";
  payload: unknown;
  filters: { column: string; operator: "eq" | "in"; value: unknown }[];
  select: boolean;
  single: boolean;
  onConflict?: string;
}

export type Responder = (request: RecordedRequest) => ClientResult;

/** Inserts that ask for their row back get one with a fixed id; everything else succeeds empty. */
export const answerWithIds: Responder = (request) =>
  request.action === "insert" && request.select
    ? { data: { id: `new-${request.table}`, ...(request.payload as object) }, error: null }
    : { data: null, error: null };

export function fakeClient(respond: Responder = answerWithIds): LedgerClient & { requests: RecordedRequest[] } {
  const requests: RecordedRequest[] = [];
  const from = (table: string): LedgerQuery => {
    const request: RecordedRequest = { table, action: "query", payload: null, filters: [], select: false, single: false };
    const write = (action: RecordedRequest["action"], payload: unknown) => {
      request.action = action;
      request.payload = payload;
      return query;
    };
    const query: LedgerQuery = {
      insert: (rows) => write("insert", rows),
      update: (values) => write("update", values),
      upsert: (rows, options) => {
        if (options) request.onConflict = options.onConflict;
        return write("upsert", rows);
      },
      select: () => ((request.select = true), query),
      single: () => ((request.single = true), query),
      eq: (column, value) => (request.filters.push({ column, operator: "eq", value }), query),
      in: (column, values) => (request.filters.push({ column, operator: "in", value: values }), query),
      then: (onFulfilled, onRejected) => {
        requests.push(structuredClone(request));
        return Promise.resolve(respond(request)).then(onFulfilled, onRejected);
      },
    };
    return query;
  };
  return { from, requests };
}

/** Fails every request to `table` of the given action with the host's message. */
export function failing(table: string, action: RecordedRequest["action"], message: string): Responder {
  return (request) =>
    request.table === table && request.action === action ? { data: null, error: { message } } : answerWithIds(request);
}
