#pragma once

#include "support/utils/async.h"

// The order view's service icons. Both the settings and the debug icon ask for the settings PIN
// first when one is set: the screen faces the guests.
namespace ServiceMode {
// True without a PIN, or once the PIN dialog completed with the right one.
Task<bool> requestAccess();
// The settings icon: the connect dialog without a pairing, else the status dialog.
Task<void> openSettings();
// The debug icon: the debug panel on the main navigator.
Task<void> openDebug();
}  // namespace ServiceMode
