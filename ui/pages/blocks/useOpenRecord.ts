import { useEffect, useState } from "react";
import { useRecordRequests } from "../../foundation/recordRequest";

/**
 * Which row's detail dialog is open. The row is remembered by key and looked up in the current
 * rows, so a refreshed model shows fresh figures and a row that disappeared closes its dialog.
 * A row the shell was asked to open opens by itself.
 */
export function useOpenRecord<Row>(rows: Row[], rowKey: (row: Row) => string) {
  const [openKey, setOpenKey] = useState<string | null>(null);
  const { requestedRow, take } = useRecordRequests();
  useEffect(() => {
    if (requestedRow === null || !rows.some((row) => rowKey(row) === requestedRow)) return;
    setOpenKey(requestedRow);
    take(requestedRow);
  }, [requestedRow, take, rows, rowKey]);
  const openRow = openKey === null ? undefined : rows.find((row) => rowKey(row) === openKey);
  return {
    openRow,
    open: (row: Row) => setOpenKey(rowKey(row)),
    close: () => setOpenKey(null),
  };
}
