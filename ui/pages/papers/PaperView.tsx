// The papers of the group (member statements, a meeting's summary, the share-out sheet): window-filling
// on screen with a "Chapisha" button, and on paper the documents alone, through the statements' print rules.
import { Printer } from "lucide-react";
import type { ReactNode } from "react";
import { DialogFrame } from "../../foundation/DialogFrame";
import { pageRule, type PageOrientation } from "../statement/printPage";
import type { DocumentHeading } from "../statement/StatementDocument";
import "../statement/statement.css";
import "./papers.css";

interface PaperViewProps {
  title: string;
  subtitle: string;
  heading: Pick<DocumentHeading, "groupName" | "printedOn">;
  orientation?: PageOrientation;
  /** What the pages are called to the keyboard's and the screen reader's user. */
  pagesLabel: string;
  /** Controls before "Chapisha". */
  actions?: ReactNode;
  /** False while there is nothing to print. */
  printable?: boolean;
  onClose: () => void;
  children: ReactNode;
}

export function PaperView(props: PaperViewProps) {
  const { title, subtitle, heading, orientation = "portrait", pagesLabel, actions, printable = true, onClose, children } = props;
  return (
    <DialogFrame
      title={title}
      subtitle={subtitle}
      className="statement-screen"
      overlayClassName="statement-overlay"
      onClose={onClose}
      headerActions={
        <>
          {actions}
          <button type="button" className="button button-dark" onClick={() => window.print()} disabled={!printable}>
            <Printer size={16} aria-hidden="true" />
            Chapisha
          </button>
        </>
      }
    >
      <style>{pageRule(heading, orientation)}</style>
      {/* The pages scroll on their own: the keyboard reaches them to scroll them too. */}
      <div className={`statement-pages paper-${orientation}`} tabIndex={0} role="region" aria-label={pagesLabel}>
        {children}
      </div>
    </DialogFrame>
  );
}

/** A column's heading and, for figures, the class that sets it right. */
export type PaperColumn = readonly [heading: string, className?: string];

export function PaperHeadRow({ columns }: { columns: readonly PaperColumn[] }) {
  return (
    <tr>
      {columns.map(([heading, className]) => (
        <th key={heading} scope="col" className={className}>
          {heading}
        </th>
      ))}
    </tr>
  );
}

/** The head of a paper: the group, what the paper is, what it is about, and the day it was printed. */
export function PaperHeading({ groupName, title, about, printedOn }: { groupName: string; title: string; about: string; printedOn: string }) {
  return (
    <header className="statement-heading">
      <div>
        <p className="statement-group">{groupName}</p>
        <h3 className="statement-title">{title}</h3>
        <p className="statement-member">{about}</p>
      </div>
      <p className="statement-printed">Imechapishwa {printedOn}</p>
    </header>
  );
}

/** Where the officers sign: each with a line for the name, the signature and the date. */
export function SignatureLines({ officers }: { officers: readonly string[] }) {
  return (
    <section className="paper-signatures" aria-label="Sahihi za viongozi">
      {officers.map((officer) => (
        <div key={officer} className="paper-signature">
          <strong>{officer}</strong>
          <span>Jina</span>
          <span>Sahihi</span>
          <span>Tarehe</span>
        </div>
      ))}
    </section>
  );
}
