#pragma once

#include <QtQml/qqmlregistration.h>

#include <QUrl>

#include "views/promo/design_bound_model.h"

// The picture shown where a promotion or a dish has none: the design's placeholder (from the debug
// host or the assets) or the built-in picture.
class PlaceholderPictureModel : public DesignBoundModel {
    Q_OBJECT
    QML_ELEMENT
    // "promotion" or "dish".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool isSvg READ isSvg NOTIFY sourceChanged)
    Q_PROPERTY(bool fromNetwork READ fromNetwork NOTIFY sourceChanged)
    // The design's picture covers its box; the built-in dish picture keeps its proportions.
    Q_PROPERTY(bool coversBox READ coversBox NOTIFY sourceChanged)

public:
    explicit PlaceholderPictureModel(QObject* parent = nullptr);

    QString kind() const { return kind_; }
    void setKind(const QString& kind);
    QUrl source() const;
    bool isSvg() const;
    bool fromNetwork() const;
    bool coversBox() const;

signals:
    void kindChanged();
    void sourceChanged();

protected:
    void designChanged() override { emit sourceChanged(); }

private:
    struct Source;
    Source current() const;

    QString kind_;
};
