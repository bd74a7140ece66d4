/*
 * Mirrors ToolsFigma's state for the overlay QML and keeps the panel's own settings: picture
 * offset, transparency, panel visibility and measured panel height. build re-reads the tool at
 * construction and at every EventFigmaUpdate. The destructor cancels both timers and unsubscribes,
 * so no callback reaches a destroyed object. Press handling chains two Clock timers: a single shot
 * that fires after kPressDelay and starts a periodic repeat.
 */
#include "support/libs/figma/widget_tools_figma_model.h"

#include <algorithm>

#include "support/app/di.h"
#include "support/libs/figma/tools_figma.h"
#include "support/tools/tools_event_bus.h"

WidgetToolsFigmaModel::WidgetToolsFigmaModel(QObject* parent) : QObject(parent) {
    if (di.isRegistered<ToolsEventBus>()) {
        subscriber_ = di.get<ToolsEventBus>()->subscribe<EventFigmaUpdate>(
            [this](const EventFigmaUpdate&) { build(); });
    }
    build();
}

WidgetToolsFigmaModel::~WidgetToolsFigmaModel() {
    pressTimer_.cancel();
    repeatTimer_.cancel();
    if (subscriber_) subscriber_->unsubscribe();
}

void WidgetToolsFigmaModel::build() {
    if (!di.isRegistered<ToolsFigma>()) return;
    const auto figma = di.get<ToolsFigma>();
    isEnabled_ = figma->isFigmaEnabled();
    isLoading_ = figma->isLoading();
    const auto& image = figma->image();
    // Non-empty bytes count even if they fail to decode, so hasPicture and showsError can both be
    // false; with no error the text is "null".
    hasBytes_ = image && !image->isEmpty();
    picture_ = hasBytes_ ? QImage::fromData(*image) : QImage();
    errorText_ = figma->error().value_or(QStringLiteral("null"));
    emit changed();
}

qreal WidgetToolsFigmaModel::pictureHeight() const {
    if (picture_.isNull() || picture_.width() == 0) return 0;
    // Height is scaled to the fixed picture width, e.g. a 1290×2796 picture gives 430 × 2796 /
    // 1290 = 932.
    return pictureWidth() * picture_.height() / picture_.width();
}

void WidgetToolsFigmaModel::startPressTimer(bool isIncrement) {
    pressTimer_.cancel();
    // A new press starts afresh: a hold that repeated before must not swallow this tap.
    repeatTimer_.cancel();
    hasRepeated_ = false;
    isPressed_ = true;
    isIncrement_ = isIncrement;
    pressTimer_ = Clock::instance().singleShot(kPressDelay, [this] {
        hasRepeated_ = true;
        repeatTimer_ = Clock::instance().periodic(kRepeatPeriod, [this] {
            // Each tick moves the offset by 0.2; every 15 ms this is about 13 units a second,
            // still clamped by setTopOffset.
            setTopOffset(topOffset_ + (isIncrement_ ? kRepeatStep : -kRepeatStep));
        });
    });
}

void WidgetToolsFigmaModel::stopPressTimer() {
    pressTimer_.cancel();
    // The tap step applies only when the repeat never started; the isPressed_ check keeps a
    // release without a press from stepping.
    if (isPressed_ && !hasRepeated_) setTopOffset(topOffset_ + (isIncrement_ ? kTapStep : -kTapStep));
    repeatTimer_.cancel();
    isPressed_ = false;
    hasRepeated_ = false;
}

void WidgetToolsFigmaModel::setTopOffset(qreal value) {
    // Example: 5000 becomes 4000 and -2500 becomes -2000.
    topOffset_ = std::clamp(value, kTopOffsetMin, kTopOffsetMax);
    emit changed();
}

void WidgetToolsFigmaModel::setAlpha(qreal value) {
    alpha_ = std::clamp(value, 0.0, 1.0);
    emit changed();
}

void WidgetToolsFigmaModel::setPanelShown(bool shown) {
    isPanelShown_ = shown;
    emit changed();
}

void WidgetToolsFigmaModel::setWindow(QQuickWindow* window) {
    if (window == window_) return;
    window_ = window;
    emit windowChanged();
    // Once the panel is measured, a new window no longer hooks the first frame.
    if (!window || isPanelMeasured_) return;
    // frameSwapped may come from the render thread: queued onto this object's thread.
    connect(window, &QQuickWindow::frameSwapped, this, &WidgetToolsFigmaModel::firstFrame,
            Qt::SingleShotConnection);
}

void WidgetToolsFigmaModel::measurePanel(qreal height) {
    // Only the first report counts; later heights are ignored.
    if (isPanelMeasured_) return;
    isPanelMeasured_ = true;
    panelHeight_ = height;
    emit changed();
}
