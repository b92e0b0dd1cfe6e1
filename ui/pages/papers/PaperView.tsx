// A paper of the group shown the way statements are: window-filling on screen with a "Chapisha" button,
// and on paper the document alone, through the statements' print rules.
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
  onClose: () => void;
  children: ReactNode;
}

export function PaperView({ title, subtitle, heading, orientation = "portrait", onClose, children }: PaperViewProps) {
  return (
    <DialogFrame
      title={title}
      subtitle={subtitle}
      className="statement-screen"
      overlayClassName="statement-overlay"
      onClose={onClose}
      headerActions={
        <button type="button" className="button button-dark" onClick={() => window.print()}>
          <Printer size={16} aria-hidden="true" />
          Chapisha
        </button>
      }
    >
      <style>{pageRule(heading, orientation)}</style>
      {/* The paper scrolls on its own: the keyboard reaches it to scroll it too. */}
      <div className={`statement-pages paper-${orientation}`} tabIndex={0} role="region" aria-label={title}>
        {children}
      </div>
    </DialogFrame>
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
