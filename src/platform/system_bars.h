#pragma once

#include <QColor>

// The platform's status and navigation bars. Desktops have none: the default instance ignores every
// style.
struct SystemBarStyle {
    enum class Brightness { light, dark };

    QColor statusBarColor;
    QColor navigationBarColor;
    Brightness statusBarBrightness = Brightness::light;
    Brightness statusBarIconBrightness = Brightness::dark;

    bool operator==(const SystemBarStyle&) const = default;
};

class SystemBars {
public:
    virtual ~SystemBars() = default;
    virtual void setStyle(const SystemBarStyle& style) = 0;

    static SystemBars& instance();
    // Replaces the process instance; nullptr restores the default.
    static void setInstance(SystemBars* bars);
};
