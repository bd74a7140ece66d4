#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <memory>

#include "app/libs/zarvin_core/models/text_style.h"
#include "app/models/app_context.h"
#include "app/singletons/text_style_value.h"
#include "views/recommendation/recommendation_size_group.h"
#include "views/widgets/designed_view_model.h"

template <class T>
class EventBusSubscriber;
struct EventDishImageLoaded;

// A recommended dish card, laid out for a width of 176 and scaled by width / 176: the picture (from
// the dish-image cache), the name shrunk with the pager's other names, the weight and the price. The
// background takes the picture's edge colour once the dish images know it.
class WidgetRecommendationModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap recommendation READ recommendation WRITE setRecommendation NOTIFY
                   recommendationChanged REQUIRED)
    Q_PROPERTY(bool isSingle READ isSingle WRITE setIsSingle NOTIFY layoutChanged REQUIRED)
    Q_PROPERTY(RecommendationSizeGroup* sizeGroup READ sizeGroup WRITE setSizeGroup NOTIFY layoutChanged)
    Q_PROPERTY(qreal cardWidth READ cardWidth WRITE setCardWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY layoutChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY layoutChanged)
    Q_PROPERTY(qreal radius READ radius NOTIFY lookChanged)
    Q_PROPERTY(qreal pictureHeight READ pictureHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal textMargin READ textMargin NOTIFY layoutChanged)
    Q_PROPERTY(qreal topGap READ topGap NOTIFY layoutChanged)
    Q_PROPERTY(qreal bottomGap READ bottomGap NOTIFY layoutChanged)
    Q_PROPERTY(QColor background READ background NOTIFY backgroundChanged)
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY imageChanged)
    // The picture cut to the card's top corners.
    Q_PROPERTY(QUrl pictureSource READ pictureSource NOTIFY imageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY imageChanged)
    Q_PROPERTY(bool showPlaceholder READ showPlaceholder NOTIFY imageChanged)
    // Rectangle pictures cover the full width; square ones fit their width into the box.
    Q_PROPERTY(bool coversWidth READ coversWidth NOTIFY lookChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY lookChanged)
    // The size this card's name needs, and the style at the group's size.
    Q_PROPERTY(qreal ownNameSize READ ownNameSize NOTIFY nameChanged)
    Q_PROPERTY(TextStyleValue nameStyle READ nameStyle NOTIFY nameChanged)
    Q_PROPERTY(QColor nameColor READ nameColor NOTIFY lookChanged)
    Q_PROPERTY(QString weightText READ weightText NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue weightStyle READ weightStyle NOTIFY layoutChanged)
    Q_PROPERTY(QColor weightColor READ weightColor NOTIFY lookChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY lookChanged)
    Q_PROPERTY(QString currencyText READ currencyText NOTIFY lookChanged)
    // The amount and the currency sign in their colours, escaped styled text.
    Q_PROPERTY(QString priceStyledText READ priceStyledText NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue priceStyle READ priceStyle NOTIFY layoutChanged)
    Q_PROPERTY(QColor priceColor READ priceColor NOTIFY lookChanged)
    Q_PROPERTY(QColor currencyColor READ currencyColor NOTIFY lookChanged)

public:
    static constexpr double layoutWidth = 176;
    static constexpr double nameLineHeight = 1.1666666666666667;

    explicit WidgetRecommendationModel(QObject* parent = nullptr);
    ~WidgetRecommendationModel() override;

    QVariantMap recommendation() const { return recommendation_; }
    void setRecommendation(const QVariantMap& recommendation);
    bool isSingle() const { return isSingle_; }
    void setIsSingle(bool value);
    RecommendationSizeGroup* sizeGroup() const { return sizeGroup_; }
    void setSizeGroup(RecommendationSizeGroup* group);
    qreal cardWidth() const { return cardWidth_; }
    void setCardWidth(qreal width);

    qreal aspectRatio() const { return isSingle_ ? 427.0 / 548.0 : 176.0 / 225.0; }
    qreal scale() const { return cardWidth_ / layoutWidth; }
    qreal radius() const;
    qreal pictureHeight() const { return 135 * scale(); }
    qreal textMargin() const { return isSingle_ ? 40 : 16 * scale(); }
    qreal topGap() const { return isSingle_ ? 40 : 16 * scale(); }
    qreal bottomGap() const { return isSingle_ ? 14 : 0; }
    QColor background() const;
    QUrl imageSource() const { return imageSource_; }
    QUrl pictureSource() const;
    bool loading() const { return loading_; }
    bool showPlaceholder() const { return showPlaceholder_; }
    bool coversWidth() const;
    QString nameText() const;
    qreal ownNameSize() const { return ownNameSize_; }
    TextStyleValue nameStyle() const;
    QColor nameColor() const;
    QString weightText() const;
    TextStyleValue weightStyle() const;
    QColor weightColor() const;
    QString priceText() const;
    QString currencyText() const;
    QString priceStyledText() const;
    TextStyleValue priceStyle() const;
    QColor priceColor() const;
    QColor currencyColor() const;

    // The weight and its unit: "250", "0.50", "\u00A0г", "1\u00A0кг".
    static QString weightTextOf(const Recommendation& recommendation);
    // The height the name may take inside a card of this width.
    qreal nameHeight() const;
    // The view could not show the fetched picture (it does not decode): the placeholder takes its place.
    Q_INVOKABLE void imageViewFailed();

signals:
    void recommendationChanged();
    void layoutChanged();
    void lookChanged();
    void backgroundChanged();
    void imageChanged();
    void nameChanged();

protected:
    void read() override;

private:
    Recommendation current() const;
    TextStyle nameTextStyle(double size) const;
    void load();
    void fitName();

    QVariantMap recommendation_;
    bool isSingle_ = false;
    QPointer<RecommendationSizeGroup> sizeGroup_;
    qreal cardWidth_ = layoutWidth;
    QUrl imageSource_;
    bool loading_ = false;
    bool showPlaceholder_ = false;
    qreal ownNameSize_ = 12;
    std::shared_ptr<EventBusSubscriber<EventDishImageLoaded>> dishImages_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
