/*
 * Backs the debug overlay in QML: its setters and hide emit changed only on a real change, its
 * icon comes from TintedIconProvider, and openPayload pushes the debug data screen for a
 * DebugPayload value.
 */
#include "support/debug/debug_overlay_model.h"

#include <QQmlEngine>

#include "support/debug/debug_payload.h"
#include "support/tools/tinted_icon_provider.h"
#include "support/tools/tools_navigator.h"

void DebugOverlayModel::setIsEnabled(bool value) {
    if (isEnabled_ == value) return;
    isEnabled_ = value;
    emit changed();
}

void DebugOverlayModel::setIconColor(const QColor& color) {
    if (iconColor_ == color) return;
    iconColor_ = color;
    emit changed();
}

QString DebugOverlayModel::iconSource() const {
    return TintedIconProvider::source(QStringLiteral("assets/icons/debug.svg"), iconColor_);
}

void DebugOverlayModel::classBegin() {
    // Runs when QML creates the object, after its engine is known, so the provider is installed
    // before bindings read iconSource.
    TintedIconProvider::install(qmlEngine(this));
}

void DebugOverlayModel::hide() {
    if (isHidden_) return;
    isHidden_ = true;
    emit changed();
}

bool DebugOverlayModel::openPayload(QObject* context, const QVariant& payload) {
    // The exact type check rejects values that merely convert to DebugPayload; false tells the
    // caller the payload was not handled.
    if (!payload.canConvert<DebugPayload>() || payload.metaType() != QMetaType::fromType<DebugPayload>()) {
        return false;
    }
    auto* navigator = ToolsNavigator::of(context);
    if (!navigator) return false;
    // The navigator is held as a QPointer, so the coroutine skips the push if the navigator is
    // gone by then.
    spawn([](QPointer<ToolsNavigator> nav, QVariant value) -> Task<void> {
        if (nav)
            co_await nav->push(RoutePage{QUrl(screenDebugData), {}, {{QStringLiteral("payload"), value}}});
    }(navigator, payload));
    return true;
}
