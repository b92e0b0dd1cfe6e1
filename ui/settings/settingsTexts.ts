// Notices of the settings actions.

/** A failure reads "failedPrefix: the host's message". */
export interface ActionTexts {
  failedPrefix: string;
  success: string;
}

function texts(failedPrefix: string, success: string): ActionTexts {
  return { failedPrefix, success };
}

export const ACTION_TEXTS = {
  group: texts("Imeshindikana kuhifadhi", "Taarifa za kikundi zimehifadhiwa."),
  cycle: texts("Imeshindikana kuhifadhi", "Taarifa za mzunguko zimehifadhiwa."),
  finance: texts("Imeshindikana kuhifadhi", "Sera za fedha zimehifadhiwa."),
  loanBand: texts("Kiwango hakijahifadhiwa", "Kiwango cha mkopo kimeongezwa."),
  jamii: texts("Mipangilio ya Jamii haijahifadhiwa", "Mipangilio ya mfuko wa Jamii imehifadhiwa."),
  payoutReason: texts("Sababu haijahifadhiwa", "Sababu ya msaada wa Jamii imeongezwa."),
  category: texts("Kundi halijahifadhiwa", "Kundi la muamala limeongezwa."),
  fineType: texts("Aina ya faini haijahifadhiwa", "Aina mpya ya faini imeongezwa."),
} satisfies Record<string, ActionTexts>;

export const DUPLICATE_FINE_TYPE = "Aina ya faini yenye jina hili tayari ipo.";
