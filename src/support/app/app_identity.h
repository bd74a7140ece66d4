#pragma once

#include <QCoreApplication>

// Names that decide the data folders (preferences, documents, settings); set before any path is used.
inline void applyAppIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("lumeno"));
    QCoreApplication::setApplicationName(QStringLiteral("lumeno-display"));
}
