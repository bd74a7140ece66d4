#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QVariant>
#include <optional>

#include "app/tools/design_follower.h"
#include "platform/system_bars.h"

// The system-bar style of a page scaffold. With `systemBars` on it hands the style to the platform
// (transparent status bar, the variant's navigation bar colour, icons that contrast with the status
// colour, or with the background colour when no status colour is given); with it off it does nothing.
class WidgetAppScaffoldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY inputsChanged REQUIRED)
    // A colour, or null/undefined for none.
    Q_PROPERTY(QVariant statusColor READ statusColor WRITE setStatusColor NOTIFY inputsChanged)
    Q_PROPERTY(bool systemBars READ systemBars WRITE setSystemBars NOTIFY inputsChanged)
    Q_PROPERTY(QColor navigationBarColor READ navigationBarColor NOTIFY styleChanged)
    // Whether the status colour counts as light (dark icons).
    Q_PROPERTY(bool statusIsLight READ statusIsLight NOTIFY styleChanged)

public:
    explicit WidgetAppScaffoldModel(QObject* parent = nullptr);

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    QVariant statusColor() const;
    void setStatusColor(const QVariant& color);
    bool systemBars() const { return systemBars_; }
    void setSystemBars(bool on);

    QColor navigationBarColor() const { return style_.navigationBarColor; }
    bool statusIsLight() const { return style_.statusBarBrightness == SystemBarStyle::Brightness::light; }
    const SystemBarStyle& style() const { return style_; }

    // W3C relative luminance of the colour (alpha ignored).
    static double relativeLuminance(const QColor& color);
    // (luminance + 0.05)² above 0.0525.
    static bool isLight(const QColor& color);
    // The style for a status colour in the active variant.
    static SystemBarStyle styleFor(const QColor& statusColor);

signals:
    void inputsChanged();
    void styleChanged();

private:
    void update();

    QColor backgroundColor_;
    std::optional<QColor> statusColor_;
    bool systemBars_ = false;
    SystemBarStyle style_;
    DesignFollower design_{[this] { update(); }, DesignFollower::Scale::ignore};
};
