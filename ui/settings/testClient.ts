// A recording stand-in for the data client, used by the settings tests.
import type { ClientResult, FilteredQuery, Row, SettingsClient } from "./settingsWrite";

export interface SentRequest {
  table: string;
  action: "insert" | "update";
  payload: Row;
  filters: Array<[string, unknown]>;
}

export interface TestClientOptions {
  userId?: string | null;
  /** Tables whose writes fail with this message. */
  failures?: Record<string, string>;
}

export function createTestClient(options: TestClientOptions = {}) {
  const sent: SentRequest[] = [];
  const answer = (request: SentRequest): ClientResult => {
    sent.push(request);
    const message = options.failures?.[request.table];
    return message ? { data: null, error: { message } } : { data: null, error: null };
  };
  const userId = options.userId === undefined ? "user-1" : options.userId;
  const client: SettingsClient = {
    from(table) {
      return {
        insert: (payload) => Promise.resolve(answer({ table, action: "insert", payload, filters: [] })),
        update(payload) {
          const filters: Array<[string, unknown]> = [];
          const query: FilteredQuery = {
            eq(column, value) {
              filters.push([column, value]);
              return query;
            },
            then(done, failed) {
              return Promise.resolve(answer({ table, action: "update", payload, filters })).then(done, failed);
            },
          };
          return query;
        },
      };
    },
    auth: {
      getUser: () =>
        Promise.resolve(
          userId
            ? { data: { user: { id: userId } }, error: null }
            : { data: { user: null }, error: { message: "Kikao kimeisha." } },
        ),
    },
  };
  return { client, sent };
}
