#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QVariantList>

#include "app/libs/zarvin_core/models/text_style.h"
#include "app/libs/zarvin_core/tools/text_item.h"
#include "app/singletons/text_style_value.h"
#include "views/widgets/designed_view_model.h"

// A rounded box behind a colour-tagged stretch of the name, in the name's coordinates.
struct PromoNameHighlight {
    Q_GADGET
    QML_VALUE_TYPE(promoNameHighlight)
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(QColor color MEMBER color)

public:
    qreal x = 0;
    qreal y = 0;
    qreal width = 0;
    qreal height = 0;
    QColor color;
};

// A promotion's name fitted into its box: the largest whole size (within half the base size and the
// base) at which it keeps to `maxLines` lines, and a rounded box behind every colour-tagged stretch.
class WidgetPromoNameModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputChanged REQUIRED)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY inputChanged REQUIRED)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputChanged)
    Q_PROPERTY(qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY inputChanged)
    Q_PROPERTY(QString styledText READ styledText NOTIFY resultChanged)
    Q_PROPERTY(TextStyleValue textStyle READ textStyle NOTIFY resultChanged)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY resultChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment NOTIFY resultChanged)
    // PromoNameHighlight values; they may reach outside the name's box.
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY resultChanged)

public:
    explicit WidgetPromoNameModel(QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    int maxLines() const { return maxLines_; }
    void setMaxLines(int maxLines);
    qreal availableWidth() const { return width_; }
    void setAvailableWidth(qreal width);
    qreal availableHeight() const { return height_; }
    void setAvailableHeight(qreal height);

    QString styledText() const { return styledText_; }
    TextStyleValue textStyle() const { return textStyle_; }
    qreal fontSize() const { return fontSize_; }
    int horizontalAlignment() const { return static_cast<int>(alignment()); }
    QVariantList highlights() const { return highlights_; }

    // The variant's name style before fitting (size times the font factor; modern 2 smaller for a
    // raw name longer than 8 characters).
    static TextStyle nameStyle(const QString& rawName);
    // The box colour of a tagged item in the active variant; transparent for the rest.
    static QColor highlightColor(TextItemType type);

signals:
    void inputChanged();
    void resultChanged();

protected:
    void read() override { update(); }

private:
    Qt::Alignment alignment() const;
    void update();

    QString name_;
    int maxLines_ = 3;
    qreal width_ = 0;
    qreal height_ = 0;
    QString styledText_;
    TextStyleValue textStyle_;
    qreal fontSize_ = 0;
    QVariantList highlights_;
};
