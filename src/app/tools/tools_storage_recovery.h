#pragma once

#include "support/utils/async.h"

// Opens the preferences store at start. A file that cannot be parsed is deleted and the opening
// tried once more; any other failure, or a second one, reaches the caller.
Task<void> initAppSupportWithPrefsRecovery();

void deleteCorruptPreferencesFile();
