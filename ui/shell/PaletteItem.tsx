// One entry of the command palette: an icon, a label and a hint of what choosing it does.
import { ArrowRight, type LucideIcon } from "lucide-react";

interface PaletteItemProps {
  icon: LucideIcon;
  label: string;
  hint: string;
  onChoose: () => void;
}

export function PaletteItem({ icon: Icon, label, hint, onChoose }: PaletteItemProps) {
  return (
    <button type="button" className="palette-item" onClick={onChoose}>
      <Icon size={18} aria-hidden="true" />
      <span>{label}</span>
      <small>
        {hint} <ArrowRight size={14} aria-hidden="true" />
      </small>
    </button>
  );
}
