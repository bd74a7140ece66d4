#pragma once

// Ends the Qt event loop of the program (QCoreApplication::quit) on SIGINT, SIGTERM and SIGHUP, so that
// destructors run and what the program started is stopped. Call once, after the application exists.
void quitOnTerminationSignals();
