// The texts of each recording type and the rules of the dialog frame that do not depend on
// what has been typed.
import { shareOutCheckRefusal } from "../model/shareOutPayment";
import type { LedgerView } from "../model/types";
import type { RecordingType } from "./recordingTypes";

export interface RecordingTexts {
  title: string;
  subtitle: string;
  saveLabel: string;
}

export const RECORDING_TEXTS: Record<RecordingType, RecordingTexts> = {
  member: {
    title: "Ongeza mwanachama",
    subtitle: "Taarifa zitahifadhiwa moja kwa moja kwenye kikundi hiki.",
    saveLabel: "Hifadhi mwanachama",
  },
  import: {
    title: "Pakia wanachama kutoka Excel",
    subtitle: "Hakiki majina kabla ya kuyahifadhi kwenye kikundi.",
    saveLabel: "Ingiza wanachama",
  },
  meeting: {
    title: "Rekodi mkutano kamili",
    subtitle: "Weka mahudhurio, hisa, akiba na Jamii kwa wanachama wote kwa pamoja.",
    saveLabel: "Weka mkutano na makusanyo",
  },
  shares: {
    title: "Rekodi hisa au akiba",
    subtitle: "Muamala utawekwa mara moja na utaonekana kwenye dashibodi.",
    saveLabel: "Weka muamala",
  },
  loan: {
    title: "Ombi la mkopo",
    subtitle: "Ombi litahifadhiwa kwa ukaguzi wa kamati.",
    saveLabel: "Wasilisha ombi",
  },
  repayment: {
    title: "Rekodi marejesho",
    subtitle: "Malipo yatawekwa mara moja na kusasisha salio la mkopo.",
    saveLabel: "Weka marejesho",
  },
  fine: {
    title: "Toza faini",
    subtitle: "Chagua mwanachama, sababu na tarehe ya mwisho.",
    saveLabel: "Hifadhi faini",
  },
  fine_payment: {
    title: "Rekodi malipo ya faini",
    subtitle: "Chagua faini inayodaiwa na kiasi kilicholipwa.",
    saveLabel: "Hifadhi malipo",
  },
  cash: {
    title: "Rekodi muamala wa fedha",
    subtitle: "Weka mapato au matumizi ya kikundi.",
    saveLabel: "Hifadhi muamala",
  },
  jamii_contribution: {
    title: "Rekodi mchango wa Jamii",
    subtitle: "Mchango huu utaingia kwenye mfuko wa Jamii pekee.",
    saveLabel: "Hifadhi mchango",
  },
  jamii_payout: {
    title: "Toa msaada wa Jamii",
    subtitle: "Rekodi msaada au mkopo wa Jamii usio na riba.",
    saveLabel: "Hifadhi msaada",
  },
  jamii_repayment: {
    title: "Rekodi marejesho ya Jamii",
    subtitle: "Chagua mkopo wa Jamii wenye salio.",
    saveLabel: "Hifadhi marejesho",
  },
  reconciliation: {
    title: "Hakiki fedha",
    subtitle: "Linganisha salio la mfumo na fedha ulizohesabu.",
    saveLabel: "Hifadhi hakikisho",
  },
  transfer: {
    title: "Hamisha fedha",
    subtitle: "Hamisha fedha kati ya akaunti mbili za kikundi; mapato na matumizi hayabadiliki.",
    saveLabel: "Hamisha fedha",
  },
  shareout: {
    title: "Hakikisho la mgao",
    subtitle: "Kagua vizuizi na hesabu mgao wa kila mwanachama.",
    saveLabel: "Endesha hakikisho",
  },
};

/** A type the dialog does not know is shown and saved as the income and expense form. */
export function resolveRecordingType(type: string): RecordingType {
  return Object.hasOwn(RECORDING_TEXTS, type) ? (type as RecordingType) : "cash";
}

/** Every form but the member ones writes rows of the current cycle. */
export function showsCycleBlock(type: RecordingType, view: LedgerView): boolean {
  return type !== "member" && type !== "import" && view.cycle === null;
}

/**
 * Why a recording cannot be made in the view whatever is typed, or "": the share-out check of a cycle
 * whose share-out is paid (or that is closed). The page header leaves such a recording out.
 */
export function recordingRefusal(type: RecordingType, view: LedgerView): string {
  return type === "shareout" ? shareOutCheckRefusal(view) : "";
}

/** What the open form reports about itself for the save button. */
export interface FormReadiness {
  /** The fine, loan or Jamii loan that the form needs has been chosen. */
  choiceMade: boolean;
  importedMembers: number;
  meetingLines: number;
}

/** The save-button rules that depend on the form's content and the group's settings. */
export function formBlocksSave(type: RecordingType, view: LedgerView, form: FormReadiness): boolean {
  switch (type) {
    case "import":
      return form.importedMembers === 0;
    case "meeting":
      return form.meetingLines === 0;
    case "fine":
      return !view.fineTypes.some((fineType) => fineType.isActive);
    case "jamii_payout":
      return !view.jamiiReasons.some((reason) => reason.isActive);
    case "reconciliation":
      return view.cashAccounts.length === 0 || !form.choiceMade;
    case "shareout":
      return view.shareOutVerification.eligibleMembers === 0 || recordingRefusal(type, view) !== "";
    case "transfer":
      return view.cashAccounts.length < 2;
    case "fine_payment":
    case "repayment":
    case "jamii_repayment":
      return !form.choiceMade;
    default:
      return false;
  }
}

export function saveDisabled(type: RecordingType, view: LedgerView, saving: boolean, form: FormReadiness): boolean {
  return saving || showsCycleBlock(type, view) || formBlocksSave(type, view, form);
}
