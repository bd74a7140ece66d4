#pragma once

#include <QJsonDocument>

class QQuickWindow;

// Diagnostics for tests that drive the real binary: while "LUMENO_VIEW_TREE_FILE" names a file, the
// visible items that carry an object name or a text are written there as JSON shortly after frames
// change. Off (nothing connected) without the variable.
namespace ViewTreeDump {
// Connects the window when the variable is set.
void installFromEnvironment(QQuickWindow* window);
// {"sequence", "window": {w, h}, "items": [{name, type, text, x, y, w, h, drawn: {x, y, w, h}}]}:
// rectangles in window coordinates; "drawn" is what is left after the clipping of the ancestors. A
// text with a colour also has "color" ("#aarrggbb") and "opacity" (its own times its ancestors').
QJsonDocument snapshot(QQuickWindow* window, int sequence);
}  // namespace ViewTreeDump
