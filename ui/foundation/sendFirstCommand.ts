// Imported first by the page's entry: the host lists the groups while the rest of the interface
// is evaluated and first renders, and the access screen takes that reply when it mounts.
import { sendAhead } from "./bridge";
import { BOOTSTRAP_COMMAND } from "./hostCommands";

sendAhead(BOOTSTRAP_COMMAND);
