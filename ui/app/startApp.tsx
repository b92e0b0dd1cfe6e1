// Page start-up: mark the platform, then mount the access screen into #root.
import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { AccessScreen } from "./AccessScreen";
import { markPlatform } from "../foundation/platform";

export const ROOT_MISSING_MESSAGE = "FERNO desktop root was not found.";

export function startApp(doc: Document = document, userAgent: string = navigator.userAgent): Root {
  markPlatform(doc.documentElement, userAgent);
  const container = doc.getElementById("root");
  if (!container) throw new Error(ROOT_MISSING_MESSAGE);
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <AccessScreen />
    </StrictMode>,
  );
  return root;
}
