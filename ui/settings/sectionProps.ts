import type { LedgerView } from "../model/types";
import type { ActionContext } from "./settingsActions";

/** What every settings section receives from the page. */
export interface SectionProps {
  data: LedgerView;
  context: ActionContext;
  /** One flag shared by every form: a save or addition is waiting for the host. */
  saving: boolean;
}
