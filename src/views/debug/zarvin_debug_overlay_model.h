/*
 * QML view model that exposes the debug overlay icon's settings as read-only properties. read, an
 * override of DesignedViewModel, replaces the whole settings_ copy, and every getter returns a
 * field of that copy.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "support/debug/debug_overlay_settings.h"
#include "views/widgets/designed_view_model.h"

// The debug overlay as the debug settings service builds it for a screen; taken again at each
// design change.
class ZarvinDebugOverlayModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QColor iconBackgroundColor READ iconBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(int iconSize READ iconSize NOTIFY changed)
    Q_PROPERTY(double iconOpacity READ iconOpacity NOTIFY changed)

public:
    explicit ZarvinDebugOverlayModel(QObject* parent = nullptr);

    bool isEnabled() const { return settings_.isEnabled; }
    QColor iconBackgroundColor() const { return settings_.iconBackgroundColor; }
    QColor iconColor() const { return settings_.iconColor; }
    int iconSize() const { return settings_.iconSize; }
    double iconOpacity() const { return settings_.iconOpacity; }

    // An empty onDebugLongTap callback makes the tap do nothing.
    Q_INVOKABLE void onDebugLongTap() const;

protected:
    // Called from the constructor; every property then reflects the copy it stores.
    void read() override;

private:
    // Only read replaces it, and it is replaced whole; no single field is set on its own.
    DebugOverlaySettings settings_;
};
