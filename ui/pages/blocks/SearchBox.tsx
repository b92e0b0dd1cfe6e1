import { Search } from "lucide-react";
import "./blocks.css";

interface SearchBoxProps {
  /** Read by assistive technology in place of a visible caption. */
  label: string;
  placeholder: string;
  value: string;
  onChange: (text: string) => void;
}

/** A search field with its icon inside, as every list's filter shows it. */
export function SearchBox({ label, placeholder, value, onChange }: SearchBoxProps) {
  return (
    <label className="search-box">
      <Search size={16} aria-hidden="true" />
      <span className="visually-hidden">{label}</span>
      <input type="search" className="input" placeholder={placeholder} value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
