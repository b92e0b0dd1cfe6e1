import { CircleCheck, X } from "lucide-react";

export function Toast({ text, onDismiss }: { text: string; onDismiss: () => void }) {
  return (
    <div className="toast" role="status">
      <CircleCheck size={18} aria-hidden="true" />
      <span>{text}</span>
      <button type="button" className="toast-close" aria-label="Funga ujumbe" onClick={onDismiss}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
