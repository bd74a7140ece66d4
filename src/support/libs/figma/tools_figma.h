#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>

#include "support/utils/async.h"

// The design overlay's settings, picture, loading state or error changed.
struct EventFigmaUpdate {};

// The design-overlay tool: a frame of a mock-up from the design service, fetched as a picture and
// laid over the application. The switch and the address typed last survive restarts; the picture
// and the error do not.
class ToolsFigma : public std::enable_shared_from_this<ToolsFigma> {
public:
    static inline const QString figmaEnabledKey = QStringLiteral("ToolsFigma.figmaEnabledKey");
    static inline const QString figmaUrlKey = QStringLiteral("ToolsFigma.figmaUrlKey");
    static inline const QString defaultBaseUrl = QStringLiteral("https://api.figma.com");

    // Takes the configured access token (a deployment setting; there is no built-in one).
    void init(const QString& token) { figmaToken_ = token; }
    bool hasToken() const { return !figmaToken_.isEmpty(); }

    // Scheme and host of the design service's image interface; empty restores the default.
    void setBaseUrl(const QString& url) { baseUrl_ = url.isEmpty() ? defaultBaseUrl : url; }
    const QString& baseUrl() const { return baseUrl_; }

    bool isFigmaEnabled();
    void setFigmaEnabled(bool value);
    QString getFigmaUrl();

    // Stores the address and fetches its picture. Only the address handed in last is applied: a
    // fetch that ends after a newer call started changes nothing. Returns the picture then held.
    Task<std::optional<QByteArray>> setFigmaUrl(QString url);
    // The picture of the frame the address names; fails with a text.
    Task<QByteArray> loadFromUrl(QString url);

    // File key (letters and digits only) and node id of a share address; none when either is missing.
    static std::optional<std::pair<QString, QString>> extractFileKeyAndNodeId(const QString& url);

    const QString& figmaUrl() const { return figmaUrl_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QByteArray>& image() const { return image_; }
    const std::optional<QString>& error() const { return error_; }

private:
    void postUpdate();

    QString figmaToken_;
    QString baseUrl_ = defaultBaseUrl;
    QString figmaUrl_;
    quint64 generation_ = 0;  // counts the calls of setFigmaUrl
    bool isLoading_ = false;
    std::optional<QByteArray> image_;
    std::optional<QString> error_;
};
