#pragma once

// Ends the event loop on SIGINT, SIGTERM and SIGHUP, so that a closed
// session or a Ctrl+C still stores the reading position on the way out.
void QuitOnTerminationSignals();
// Whether such a signal came. A signal during start-up (a message box open
// before the event loop runs) ends that box; the program must then not go
// on into its event loop.
bool TerminationRequested();
