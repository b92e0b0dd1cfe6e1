// Reading submitted form values: every field arrives as text.

export type FormFields = Record<string, string>;

export function readForm(form: HTMLFormElement): FormFields {
  const fields: FormFields = {};
  new FormData(form).forEach((value, name) => {
    if (typeof value === "string") fields[name] = value;
  });
  return fields;
}

export function trimmedText(fields: FormFields, name: string): string {
  return (fields[name] ?? "").trim();
}

/** Optional texts are stored as null when left empty. */
export function textOrNull(fields: FormFields, name: string): string | null {
  return trimmedText(fields, name) || null;
}

/** The usual text-to-number rule: an empty (or missing) field gives 0. */
export function numberField(fields: FormFields, name: string): number {
  return Number(fields[name] ?? "");
}

/** An amount the group may leave out: null when the field is empty. */
export function amountOrNull(fields: FormFields, name: string): number | null {
  const text = trimmedText(fields, name);
  return text === "" ? null : Number(text);
}
