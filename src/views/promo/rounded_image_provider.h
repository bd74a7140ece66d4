#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// Pictures cut to rounded corners in C++, as offscreen rendering draws no shader masks:
// "image://rounded/<radius>/<fit>/<corners>/<address>", the address percent-encoded (local files and
// resources only). <fit>: "bottom" fills the width aligned to the bottom centre, "cover" fills the box
// centred, "width" fits the picture's width into the box. <corners>: "all" or "top".
class RoundedImageProvider : public QQuickImageProvider {
public:
    static inline const QString providerId = QStringLiteral("rounded");

    RoundedImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The picture drawn into a box of `box` size.
    static QImage render(const QImage& source, QSize box, qreal radius, const QString& fit, bool topOnly);
    // Adds the provider to the engine of `object` once.
    static void install(const QObject* object);
    static QUrl sourceFor(const QUrl& address, qreal radius, const QString& fit, bool topOnly);
};
