// Ctrl/⌘+K search over the pages, the members and the recorded entries; its text is the page query
// the pages filter by.
import type { KeyboardEvent } from "react";
import { FileText, Receipt, UserRound } from "lucide-react";
import type { LedgerView } from "../model/types";
import { filterNavigation } from "./navigation";
import { filterActions, filterRecordingActions, PaletteActionList, type PaletteAction } from "./paletteActions";
import type { OpenStatement, PageKey } from "../foundation/pageProps";
import { PaletteItem } from "./PaletteItem";
import { entryHits, memberHits, type SearchHit } from "./recordSearch";
import { statementEntries } from "./statementEntries";

interface CommandPaletteProps {
  query: string;
  setQuery: (query: string) => void;
  onChoose: (key: PageKey) => void;
  onClose: () => void;
  data: LedgerView;
  /** Shows a found member or entry on its page with its detail dialog open. */
  onOpenRecord: (hit: SearchHit) => void;
  onOpenStatement: OpenStatement;
  actions?: readonly PaletteAction[];
  /** The recordings, offered once the query is long enough. */
  recordings?: readonly PaletteAction[];
}

function HitList({ heading, hits, icon, onOpen }: { heading: string; hits: SearchHit[]; icon: typeof FileText; onOpen: (hit: SearchHit) => void }) {
  if (hits.length === 0) return null;
  return (
    <>
      <p className="palette-heading">{heading}</p>
      {hits.map((hit) => (
        <PaletteItem key={`${hit.page}-${hit.rowKey}`} icon={icon} label={hit.label} hint="Fungua" onChoose={() => onOpen(hit)} />
      ))}
    </>
  );
}

export function CommandPalette({
  query,
  setQuery,
  onChoose,
  onClose,
  data,
  onOpenRecord,
  onOpenStatement,
  actions = [],
  recordings = [],
}: CommandPaletteProps) {
  const items = filterNavigation(query);
  const members = memberHits(data, query);
  const found = entryHits(data, query);
  const statements = statementEntries(data.members, query);
  const matchingActions = [...filterRecordingActions(recordings, query), ...filterActions(actions, query)];
  const nothingFound = items.length === 0 && members.length === 0 && found.length === 0 && matchingActions.length === 0;

  function chooseFirstOnEnter(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key !== "Enter") return;
    // The opened dialog takes focus at once; the key must not then press its first button.
    event.preventDefault();
    const firstHit = members[0] ?? found[0];
    if (items.length > 0) onChoose(items[0].key);
    else if (firstHit) onOpenRecord(firstHit);
    else if (statements.length > 0) onOpenStatement(statements[0].memberId);
    else if (matchingActions.length > 0) {
      onClose();
      matchingActions[0].run();
    }
  }

  return (
    <div className="overlay palette-overlay" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div className="palette" role="dialog" aria-modal="true" aria-label="Tafuta ndani ya FERNO">
        <div className="palette-search">
          <input
            autoFocus
            value={query}
            placeholder="Andika ukurasa, jina au namba ya mwanachama, au kumbukumbu…"
            aria-label="Tafuta ndani ya FERNO"
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={chooseFirstOnEnter}
          />
          <kbd>Esc</kbd>
        </div>
        <div className="palette-results">
          {items.length > 0 ? <p className="palette-heading">Kurasa</p> : null}
          {items.map(({ key, label, icon }) => (
            <PaletteItem key={key} icon={icon} label={label} hint="Nenda" onChoose={() => onChoose(key)} />
          ))}
          <HitList heading="Wanachama" hits={members} icon={UserRound} onOpen={onOpenRecord} />
          <HitList heading="Kumbukumbu" hits={found} icon={Receipt} onOpen={onOpenRecord} />
          {nothingFound ? <p className="palette-empty">Hakuna ukurasa, mwanachama wala kumbukumbu inayolingana na utafutaji wako.</p> : null}
          {statements.length > 0 ? <p className="palette-heading">Taarifa za wanachama</p> : null}
          {statements.map(({ memberId, label }) => (
            <PaletteItem key={memberId ?? ""} icon={FileText} label={label} hint="Fungua" onChoose={() => onOpenStatement(memberId)} />
          ))}
          <PaletteActionList actions={matchingActions} onClose={onClose} />
        </div>
      </div>
    </div>
  );
}
