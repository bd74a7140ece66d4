#pragma once

#include <QString>

#include "support/utils/async.h"

// The status dialog: an alert naming the terminal and restaurant the display is paired with, whose
// button closes it and then unbinds the display after a confirmation.
namespace DialogStatus {
inline const QString routeName = QStringLiteral("status");

// Opens the dialog on the main navigator; completes when it closes.
Task<void> show();
// Opens it without waiting.
void open();
// Confirmation, then the full clearing and the connect dialog, not cancellable.
Task<void> unbind();

// Terminal id, then restaurant name (empty texts without a pairing).
QString message();
}  // namespace DialogStatus
