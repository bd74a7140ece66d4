#pragma once

#include <QColor>
#include <QQuickImageProvider>

class QQmlEngine;

// "image://debugicon/<aarrggbb>/<asset path>": an SVG asset of the resources filled with one colour
// (offscreen rendering has no shader effects to tint with).
class DebugIconProvider : public QQuickImageProvider {
public:
    static inline const QString id = QStringLiteral("debugicon");

    DebugIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static QString source(const QString& assetPath, const QColor& color);
    // Adds the provider to the engine unless it has one.
    static void install(QQmlEngine* engine);
};
