#pragma once

#include <QColor>

#include "support/utils/async.h"

// Process-wide values of the support library.
class AppSupport {
public:
    static inline QColor colorToastError = QColor(0xE7, 0x4C, 0x3C);
    static inline QColor colorToastMessage = QColor(0x3C, 0xB6, 0x70);  // the application sets its own

    // Opens the storage facade (`ToolsStorage` from `di`). An open failure reaches the caller.
    static Task<void> init();
};
