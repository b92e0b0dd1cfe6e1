#pragma once
// Start-up of the desktop program.

namespace ferno {

// Builds the application, opens the main window and runs the event loop until the user
// quits. Start-up failures end the process with status 101 and a one-line message.
void run();

}  // namespace ferno
