#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

// The press effect's haptics for QML; no-ops on the desktop.
class HapticFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void tapFeedback();
    Q_INVOKABLE void heavyImpact();
};
