#pragma once

// Ends the event loop on SIGINT, SIGTERM and SIGHUP, so that a closed
// session or a Ctrl+C still stores the reading position on the way out.
void QuitOnTerminationSignals();
