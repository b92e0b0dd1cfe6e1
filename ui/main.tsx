import "./foundation/base.css";
import { sendAhead } from "./foundation/bridge";
import { BOOTSTRAP_COMMAND } from "./foundation/hostCommands";

// The host lists the groups while the screens' code loads and first renders: this small entry
// sends the first command, and the rest of the interface is a chunk of its own.
sendAhead(BOOTSTRAP_COMMAND);
void import("./foundation/startApp").then(({ startApp }) => startApp());
