// Whole-number count fields (shares) show the form's own Swahili text instead of the
// browser's message when their value is out of range.

export interface CountLimits {
  min: number;
  max: number;
  required?: boolean;
}

/** An empty field is valid only when not required; otherwise a whole number within the limits. */
export function countIsValid(text: string, { min, max, required }: CountLimits): boolean {
  if (text.trim() === "") return !required;
  const count = Number(text);
  return Number.isInteger(count) && count >= min && count <= max;
}
