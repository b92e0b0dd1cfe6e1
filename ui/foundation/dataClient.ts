// The generic table client the screens write against. Each awaited query becomes one
// "desktop_mutate" call; a plan of several writes is one "desktop_mutate_batch" call, stored in
// one transaction; the host procedures (the meeting batch, a meeting's reversal) are called by name.
import type { MutationAction, MutationFilter, MutationRequest, WritePlan } from "../model/writePlan";
import { errorMessage, invokeCommand } from "./bridge";

export type DataError = { message: string };
export interface DataResult<T> {
  data: T | null;
  error: DataError | null;
}

export const SESSION_ENDED_MESSAGE = "Kikao kimeisha.";
export const RPC_UNAVAILABLE_MESSAGE = "Kitendo hiki hakipatikani kwenye desktop.";

/** Each host procedure the interface calls by name: its host command and that command's arguments. */
const HOST_PROCEDURES: ReadonlyMap<string, (args: unknown) => [command: string, args: object]> = new Map([
  ["post_meeting_batch", (args: unknown) => ["desktop_post_meeting_batch", { payload: args }]],
  ["reverse_meeting", (args: unknown) => ["desktop_reverse_meeting", { ...(args as object) }]],
]);

function failure(error: unknown): DataError {
  return { message: errorMessage(error) };
}

/** Calls a host command and turns its reply, or its rejection, into a result; never rejects. */
async function hostResult<T>(command: string, args: object, read: (reply: { data?: unknown } | null) => T): Promise<DataResult<T>> {
  try {
    return { data: read(await invokeCommand<{ data?: unknown } | null>(command, args)), error: null };
  } catch (error) {
    return { data: null, error: failure(error) };
  }
}

export class TableQuery<T = unknown> implements PromiseLike<DataResult<T>> {
  private action: MutationAction = "query";
  private payload: unknown = null;
  private readonly filters: MutationFilter[] = [];
  private wantsSelect = false;
  private wantsSingle = false;
  private onConflict: string | undefined;

  constructor(private readonly table: string) {}

  insert(rows: unknown): this {
    return this.write("insert", rows);
  }

  update(values: unknown): this {
    return this.write("update", values);
  }

  upsert(rows: unknown, options?: { onConflict?: string }): this {
    if (options) this.onConflict = options.onConflict;
    return this.write("upsert", rows);
  }

  select(): this {
    this.wantsSelect = true;
    return this;
  }

  single(): this {
    this.wantsSingle = true;
    return this;
  }

  eq(column: string, value: unknown): this {
    this.filters.push({ column, operator: "eq", value });
    return this;
  }

  in(column: string, values: readonly unknown[]): this {
    this.filters.push({ column, operator: "in", value: values });
    return this;
  }

  private toRequest(): MutationRequest {
    const request: MutationRequest = {
      table: this.table,
      action: this.action,
      payload: this.payload,
      filters: [...this.filters],
      select: this.wantsSelect,
      single: this.wantsSingle,
    };
    if (this.onConflict !== undefined) request.onConflict = this.onConflict;
    return request;
  }

  /** Sends the request anew on every call, so awaiting the same query twice runs it twice. */
  then<R1 = DataResult<T>, R2 = never>(
    onFulfilled?: ((value: DataResult<T>) => R1 | PromiseLike<R1>) | null,
    onRejected?: ((reason: unknown) => R2 | PromiseLike<R2>) | null,
  ): PromiseLike<R1 | R2> {
    return this.run().then(onFulfilled, onRejected);
  }

  private write(action: MutationAction, payload: unknown): this {
    this.action = action;
    this.payload = payload;
    return this;
  }

  private run(): Promise<DataResult<T>> {
    return hostResult("desktop_mutate", { request: this.toRequest() }, (reply) => (reply?.data ?? null) as T);
  }
}

function createDataClient() {
  return {
    from<T = unknown>(table: string): TableQuery<T> {
      return new TableQuery<T>(table);
    },
    auth: {
      async getUser() {
        const user = window.__FERNO_DESKTOP_USER__;
        if (user) return { data: { user }, error: null };
        return { data: { user: null }, error: { message: SESSION_ENDED_MESSAGE } };
      },
      async signOut(): Promise<{ error: DataError | null }> {
        try {
          await invokeCommand("desktop_logout");
        } catch (error) {
          return { error: failure(error) };
        }
        window.__FERNO_DESKTOP_USER__ = null;
        return { error: null };
      },
    },
    /** Every request of the plan stored in one host transaction, or none; `data` is each request's reply, in order. */
    transact(plan: WritePlan): Promise<DataResult<unknown[]>> {
      return hostResult("desktop_mutate_batch", { requests: plan }, (reply) =>
        Array.isArray(reply?.data) ? (reply.data as unknown[]) : [],
      );
    },
    async rpc(name: string, args: unknown): Promise<DataResult<null>> {
      const procedure = HOST_PROCEDURES.get(name);
      if (!procedure) return { data: null, error: { message: RPC_UNAVAILABLE_MESSAGE } };
      const [command, commandArgs] = procedure(args);
      return hostResult(command, commandArgs, () => null);
    },
  };
}

export type DataClient = ReturnType<typeof createDataClient>;

let sharedClient: DataClient | undefined;

export function getDataClient(): DataClient {
  sharedClient ??= createDataClient();
  return sharedClient;
}
