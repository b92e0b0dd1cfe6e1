// A settings change described as plain data, so the builders stay pure and the
// page sends every write through one path of the data client.

export type Row = Record<string, unknown>;

export interface SettingsWrite {
  table: string;
  action: "insert" | "update";
  payload: Row;
  /** Equality filters of an update, as column/value pairs. */
  filters: Array<[string, string]>;
}

export interface ClientResult {
  data?: unknown;
  error: { message: string } | null;
}

export interface FilteredQuery extends PromiseLike<ClientResult> {
  eq(column: string, value: unknown): FilteredQuery;
}

/** The part of the shared data client the settings page uses. */
export interface SettingsClient {
  from(table: string): {
    insert(rows: Row): PromiseLike<ClientResult>;
    update(values: Row): FilteredQuery;
  };
  auth: {
    getUser(): PromiseLike<{ data: { user: { id?: unknown } | null } | null; error: { message: string } | null }>;
  };
}

export function insertRow(table: string, payload: Row): SettingsWrite {
  return { table, action: "insert", payload, filters: [] };
}

export function updateRows(table: string, payload: Row, filters: Array<[string, string]>): SettingsWrite {
  return { table, action: "update", payload, filters };
}

export async function sendWrite(client: SettingsClient, write: SettingsWrite): Promise<ClientResult> {
  const table = client.from(write.table);
  if (write.action === "insert") return table.insert(write.payload);
  let query = table.update(write.payload);
  for (const [column, value] of write.filters) query = query.eq(column, value);
  return query;
}

/** Added rows name their creator when the signed-in user is known. */
export function withCreator(row: Row, userId: string | null): Row {
  return userId ? { ...row, created_by: userId } : row;
}
