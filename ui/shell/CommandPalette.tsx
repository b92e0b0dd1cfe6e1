// Ctrl/⌘+K search over the page navigation; its text is the page query the pages filter by.
import type { KeyboardEvent } from "react";
import { ArrowRight } from "lucide-react";
import { filterNavigation } from "./navigation";
import type { PageKey } from "./pageProps";

interface CommandPaletteProps {
  query: string;
  setQuery: (query: string) => void;
  onChoose: (key: PageKey) => void;
  onClose: () => void;
}

export function CommandPalette({ query, setQuery, onChoose, onClose }: CommandPaletteProps) {
  const items = filterNavigation(query);

  function chooseFirstOnEnter(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === "Enter" && items.length > 0) onChoose(items[0].key);
  }

  return (
    <div className="overlay palette-overlay" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div className="palette" role="dialog" aria-modal="true" aria-label="Tafuta ndani ya FERNO">
        <div className="palette-search">
          <input
            autoFocus
            value={query}
            placeholder="Andika jina la ukurasa au kitendo…"
            aria-label="Tafuta ndani ya FERNO"
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={chooseFirstOnEnter}
          />
          <kbd>Esc</kbd>
        </div>
        <div className="palette-results">
          <p className="palette-heading">Kurasa</p>
          {items.map(({ key, label, icon: Icon }) => (
            <button key={key} type="button" className="palette-item" onClick={() => onChoose(key)}>
              <Icon size={18} aria-hidden="true" />
              <span>{label}</span>
              <small>
                Nenda <ArrowRight size={14} aria-hidden="true" />
              </small>
            </button>
          ))}
          {items.length === 0 ? <p className="palette-empty">Hakuna ukurasa unaolingana na utafutaji wako.</p> : null}
        </div>
      </div>
    </div>
  );
}
