import { StrictMode, useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import "./foundation/base.css";

// Temporary start screen: asks the host for its start-up state and shows the reply.
type HostCall = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

function Placeholder() {
  const [text, setText] = useState("FERNO inafunguka…");
  useEffect(() => {
    const invoke = (window as unknown as { __FERNO_INVOKE__?: HostCall }).__FERNO_INVOKE__;
    if (!invoke) {
      setText("FERNO desktop haijaunganishwa na programu ya kompyuta.");
      return;
    }
    invoke("desktop_bootstrap", {}).then(
      (reply) => setText(JSON.stringify(reply)),
      (error) => setText(String(error)),
    );
  }, []);
  return <main className="placeholder" data-testid="bootstrap-reply">{text}</main>;
}

const root = document.getElementById("root");
if (!root) throw new Error("FERNO desktop root was not found.");
createRoot(root).render(
  <StrictMode>
    <Placeholder />
  </StrictMode>,
);
