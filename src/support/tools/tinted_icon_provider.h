#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// "image://tinted/<aarrggbb>/<asset path>": an SVG asset of the resources rendered at the requested
// size and filled with one colour where it is drawn (source-in). Offscreen rendering has no shader
// effects, so the tint is done here.
class TintedIconProvider : public QQuickImageProvider {
public:
    static inline const QString id = QStringLiteral("tinted");

    TintedIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The image address of an asset ("assets/icons/close.32.svg") in a colour.
    static QString source(const QString& assetPath, const QColor& color);
    // Adds the provider to the engine unless it has one.
    static void install(QQmlEngine* engine);
};
