#pragma once

#include <QColor>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QUrl>

class QQmlEngine;

// Pictures cut to rounded corners in C++, as offscreen rendering draws no shader masks:
// "image://rounded/<radius>/<fit>/<corners>/<address>[/<tint>]", the address percent-encoded.
// <fit>: "bottom" fills the width aligned to the bottom centre, "cover" fills the box centred, "width"
// fits the picture's width into the box. <corners>: "all" or "top"; a radius of half the box or more
// cuts a circle. <tint> (aarrggbb): the picture drawn in that one colour (source-in).
// Local files and resources are read in the engine's loader thread; http(s) addresses are fetched on
// the UI loop through the locator's image cache manager (its kept file when there is one), and read
// back in the loader thread. Any other address fails, and the view shows its placeholder.
class RoundedImageProvider : public QQuickAsyncImageProvider {
public:
    static inline const QString providerId = QStringLiteral("rounded");

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The picture drawn into a box of `box` size.
    static QImage render(const QImage& source, QSize box, qreal radius, const QString& fit, bool topOnly);
    // Adds the provider to the engine of `object` once.
    static void install(const QObject* object);
    static QUrl sourceFor(const QUrl& address, qreal radius, const QString& fit, bool topOnly,
                          const QColor& tint = {});
};

// One request: lives in the engine's loader thread, which deletes it once `finished` was emitted.
class RoundedImageResponse : public QQuickImageResponse {
    Q_OBJECT

public:
    struct Request {
        QUrl address;
        qreal radius = 0;
        QString fit;
        bool topOnly = false;
        QColor tint;
        QSize requestedSize;
    };
    explicit RoundedImageResponse(Request request);

    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override { return error_; }

public slots:
    void cancel() override;

private slots:
    // The picture file to read (the fetch's outcome), or the reason there is none.
    void readFile(const QString& path, const QString& error);

private:
    void finish(QImage image, const QString& error);

    const Request request_;
    QImage image_;
    QString error_;
    bool finished_ = false;
};

// Fetches one address through the image cache manager on the UI loop and reports the kept file.
class RoundedImageFetch : public QObject {
    Q_OBJECT

public:
    explicit RoundedImageFetch(QString url) : url_(std::move(url)) {}
    void start();

signals:
    void fetched(const QString& path, const QString& error);

private:
    void done(const QString& path, const QString& error);
    const QString url_;
};
