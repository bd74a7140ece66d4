#pragma once

#include <QtQml/qqmlregistration.h>

#include <QUrl>

#include "views/widgets/designed_view_model.h"

// The picture shown where a promotion or a dish has none: the design's placeholder (from the debug
// host or the assets) or the built-in picture.
class PlaceholderPictureModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    // "promotion" or "dish".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    // Corners of the box the picture is cut to.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY kindChanged)
    Q_PROPERTY(bool topCornersOnly READ topCornersOnly WRITE setTopCornersOnly NOTIFY kindChanged)
    Q_PROPERTY(QUrl roundedSource READ roundedSource NOTIFY sourceChanged)
    Q_PROPERTY(bool isSvg READ isSvg NOTIFY sourceChanged)
    Q_PROPERTY(bool fromNetwork READ fromNetwork NOTIFY sourceChanged)
    // The design's picture covers its box; the built-in dish picture keeps its proportions.
    Q_PROPERTY(bool coversBox READ coversBox NOTIFY sourceChanged)

public:
    explicit PlaceholderPictureModel(QObject* parent = nullptr);

    QString kind() const { return kind_; }
    void setKind(const QString& kind);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool topCornersOnly() const { return topOnly_; }
    void setTopCornersOnly(bool value);
    QUrl source() const;
    QUrl roundedSource() const;
    bool isSvg() const;
    bool fromNetwork() const;
    bool coversBox() const;

signals:
    void kindChanged();
    void sourceChanged();

protected:
    void read() override { emit sourceChanged(); }

private:
    struct Source;
    Source current() const;

    QString kind_;
    qreal radius_ = 0;
    bool topOnly_ = false;
};
