import { useEffect, useState } from "react";
import { takeRequestedRecord, useRequestedRecord } from "../../foundation/recordRequest";

/**
 * Which row's detail dialog is open. The row is remembered by key and looked up in the current
 * rows, so a refreshed model shows fresh figures and a row that disappeared closes its dialog.
 * A row the search asked for opens by itself.
 */
export function useOpenRecord<Row>(rows: Row[], rowKey: (row: Row) => string) {
  const [openKey, setOpenKey] = useState<string | null>(null);
  const requested = useRequestedRecord();
  useEffect(() => {
    if (requested === null || !rows.some((row) => rowKey(row) === requested)) return;
    setOpenKey(requested);
    takeRequestedRecord(requested);
  }, [requested, rows, rowKey]);
  const openRow = openKey === null ? undefined : rows.find((row) => rowKey(row) === openKey);
  return {
    openRow,
    open: (row: Row) => setOpenKey(rowKey(row)),
    close: () => setOpenKey(null),
  };
}
