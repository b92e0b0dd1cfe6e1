// The one data client for interface tests: records every awaited query in the shape
// "desktop_mutate" receives, every plan sent in one transaction and every host procedure called, and
// answers through a scripted responder.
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

export interface FakeClientOptions {
  /** The signed-in user; null for an ended session. */
  user?: { id: string } | null;
  /** The host's refusal of every host procedure. */
  rpcError?: string;
}

type DataError = { message: string } | null;

export interface FakeClient extends LedgerClient {
  requests: RecordedRequest[];
  transactions: RecordedRequest[][];
  procedures: { name: string; args: unknown }[];
  auth: { getUser(): Promise<{ data: { user: { id: string } | null }; error: DataError }> };
  rpc(name: string, args: unknown): Promise<{ data: null; error: DataError }>;
}

/**
 * Every awaited query is recorded in `requests`; every plan sent with `transact` is recorded whole
 * in `transactions` and answered request by request: the first failing answer fails the plan.
 */
export function fakeClient(respond: Responder = answerWithIds, options: FakeClientOptions = {}): FakeClient {
  const requests: RecordedRequest[] = [];
  const transactions: RecordedRequest[][] = [];
  const procedures: FakeClient["procedures"] = [];
  const user = options.user === undefined ? { id: "user-1" } : options.user;
  const transact: LedgerClient["transact"] = async (plan) => {
    const recorded = structuredClone(plan) as RecordedRequest[];
    transactions.push(recorded);
    const data: unknown[] = [];
    for (const request of recorded) {
      const answer = respond(request);
      if (answer.error) return { data: null, error: answer.error };
      data.push(answer.data);
    }
    return { data, error: null };
  };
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
  return {
    from,
    transact,
    requests,
    transactions,
    procedures,
    auth: {
      async getUser() {
        return user ? { data: { user }, error: null } : { data: { user: null }, error: { message: "Kikao kimeisha." } };
      },
    },
    async rpc(name, args) {
      procedures.push({ name, args: structuredClone(args) });
      return { data: null, error: options.rpcError ? { message: options.rpcError } : null };
    },
  };
}

/** The requests of the only plan sent; fails the test when none or several were sent. */
export function onlyTransaction(client: FakeClient): RecordedRequest[] {
  if (client.transactions.length !== 1) throw new Error(`expected one transaction, got ${client.transactions.length}`);
  return client.transactions[0];
}

/** Fails every request to `table` of the given action with the host's message. */
export function failing(table: string, action: RecordedRequest["action"], message: string): Responder {
  return (request) =>
    request.table === table && request.action === action ? { data: null, error: { message } } : answerWithIds(request);
}
