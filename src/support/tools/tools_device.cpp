/*
 * ensureToolkit throws std::logic_error unless the application object is a QGuiApplication; both
 * screen calls run that check and nothing else.
 */
#include "support/tools/tools_device.h"

#include <QGuiApplication>
#include <stdexcept>

namespace {
void ensureToolkit() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        throw std::logic_error("the UI toolkit's application object does not exist");
    }
}
}  // namespace

void ToolsDevice::setStatusBarDark() {
    ensureToolkit();
}

void ToolsDevice::lockScreenLandscape() {
    ensureToolkit();
}
