import { History } from "lucide-react";
import { auditActionLabel, auditEntityLabel, formatInstantDate } from "../model/format";
import { EmptyState } from "../pages/blocks";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";

/** The count covers every audit event; the table shows the newest eight the view keeps. */
export function AuditSection({ data }: SectionProps) {
  return (
    <>
      <SectionToolbar title={`Matukio ${data.counts.auditEvents}`} description="Rekodi halisi za kikundi hiki." />
      {data.auditEvents.length === 0 ? (
        <EmptyState icon={History} title="Hakuna tukio la ukaguzi" description="Matukio ya akaunti hii yataonekana hapa." />
      ) : (
        <div className="settings-table-frame">
          <table className="table">
            <thead>
              <tr>
                <th scope="col">Kitendo</th>
                <th scope="col">Eneo</th>
                <th scope="col">Muda</th>
              </tr>
            </thead>
            <tbody>
              {data.auditEvents.map((event) => (
                <tr key={event.id}>
                  <td>
                    {auditActionLabel(event.action)}
                    {event.reason ? <span className="settings-audit-reason">{event.reason}</span> : null}
                  </td>
                  <td>{auditEntityLabel(event.entityType)}</td>
                  <td>{formatInstantDate(event.createdAt)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </>
  );
}
