/*
 * Backs the debug panel's design overlay block. At construction it reads the stored address and
 * switch from ToolsFigma when that is registered; it starts a fetch for each new address and
 * writes the switch back to storage.
 */
#include "support/libs/figma/widget_debug_figma_model.h"

#include <QGuiApplication>

#include "support/app/di.h"
#include "support/libs/figma/tools_figma.h"
#include "support/tools/tools_event_bus.h"

WidgetDebugFigmaModel::WidgetDebugFigmaModel(QObject* parent) : QObject(parent) {
    if (!di.isRegistered<ToolsFigma>()) return;
    const auto figma = di.get<ToolsFigma>();
    url_ = figma->getFigmaUrl();
    isEnabled_ = figma->isFigmaEnabled();
}

void WidgetDebugFigmaModel::setTextSize(qreal size) {
    if (size == textSize_) return;
    textSize_ = size;
    emit fontChanged();
}

QFont WidgetDebugFigmaModel::font() const {
    QFont font = QGuiApplication::font();
    // A size of 0 or less keeps the application font; other sizes are rounded to pixels, e.g. 13.6
    // gives 14.
    if (textSize_ > 0) font.setPixelSize(qRound(textSize_));
    return font;
}

void WidgetDebugFigmaModel::setUrl(const QString& text) {
    if (text == url_) return;
    url_ = text;
    // The coroutine takes the address by value and spawn does not wait for it, so changed is
    // emitted before the fetch ends.
    spawn([](QString address) -> Task<void> { co_await di.get<ToolsFigma>()->setFigmaUrl(address); }(text));
    emit changed();
}

void WidgetDebugFigmaModel::setEnabled(bool value) {
    const auto figma = di.get<ToolsFigma>();
    figma->setFigmaEnabled(value);
    // The stored value is read back rather than copied from the argument.
    isEnabled_ = figma->isFigmaEnabled();
    emit changed();
    // The event makes the overlay models re-read the tool.
    di.get<ToolsEventBus>()->post(EventFigmaUpdate{});
}
