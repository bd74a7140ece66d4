#pragma once

// Starts the user interface: creates the QML engine, loads the root frame and shows the window
// full screen. Called once per run.
namespace AppUi {
void start();
}  // namespace AppUi
