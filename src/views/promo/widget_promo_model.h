#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "app/singletons/text_style_value.h"
#include "support/utils/clock.h"
#include "views/widgets/designed_view_model.h"

// A tag chip of a promotion card: its text and colours (a transparent border draws none).
struct PromoTag {
    Q_GADGET
    QML_VALUE_TYPE(promoTag)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(QColor textColor MEMBER textColor)

public:
    QString text;
    QColor fill;
    QColor border;
    QColor textColor;
};

// One promotion card: its picture (through the image cache; an empty address shows the placeholder),
// the tag chips and the colours of the active variant's layout. A picture that fails hides its
// promotion for the rest of the process and asks the screens to rebuild.
class WidgetPromoModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap promotion READ promotion WRITE setPromotion NOTIFY promotionChanged REQUIRED)
    Q_PROPERTY(bool isSinglePromotion READ isSinglePromotion WRITE setIsSinglePromotion NOTIFY
                   isSinglePromotionChanged REQUIRED)
    Q_PROPERTY(QString name READ name NOTIFY promotionChanged)
    // The local file of the picture once it is in the cache; empty while loading or without one.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY imageChanged)
    // The picture cut to the card's corners.
    Q_PROPERTY(QUrl pictureSource READ pictureSource NOTIFY imageChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY lookChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY imageChanged)
    Q_PROPERTY(bool showStub READ showStub NOTIFY imageChanged)
    Q_PROPERTY(QString variant READ variant NOTIFY lookChanged)
    // PromoTag values, the first one in the accent colour.
    Q_PROPERTY(QVariantList tags READ tags NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue tagStyle READ tagStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor pictureBackground READ pictureBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor frameColor READ frameColor NOTIFY lookChanged)
    // The classic tint: the wash's colour, and its gradient's ends (0.6 at the bottom, clear at the top).
    Q_PROPERTY(QColor toneBase READ toneBase NOTIFY lookChanged)
    Q_PROPERTY(QColor toneGradientBottom READ toneGradientBottom NOTIFY lookChanged)
    Q_PROPERTY(QColor toneGradientTop READ toneGradientTop NOTIFY lookChanged)
    // The modern card's top shade: opaque black at the top, clear where it ends below.
    Q_PROPERTY(QColor topShadeTop READ topShadeTop CONSTANT)
    Q_PROPERTY(QColor topShadeBottom READ topShadeBottom CONSTANT)
    // Room under the basic layout's name.
    Q_PROPERTY(qreal bottomRoom READ bottomRoom NOTIFY isSinglePromotionChanged)

public:
    explicit WidgetPromoModel(QObject* parent = nullptr);

    QVariantMap promotion() const { return promotion_; }
    void setPromotion(const QVariantMap& promotion);
    bool isSinglePromotion() const { return isSinglePromotion_; }
    void setIsSinglePromotion(bool value);
    QString name() const;
    QString imageUrl() const;
    QUrl imageSource() const { return imageSource_; }
    QUrl pictureSource() const;
    qreal cornerRadius() const;
    bool loading() const { return loading_; }
    bool showStub() const { return showStub_; }
    QString variant() const;
    QVariantList tags() const;
    TextStyleValue tagStyle() const;
    QColor pictureBackground() const;
    QColor frameColor() const;
    static QColor topShadeTop() { return Qt::black; }
    static QColor topShadeBottom() { return withAlpha(Qt::black, 0); }
    QColor toneBase() const;
    QColor toneGradientBottom() const { return withAlpha(toneGradient(), 0.6); }
    QColor toneGradientTop() const { return withAlpha(toneGradient(), 0); }
    qreal bottomRoom() const { return isSinglePromotion_ ? 20 : 60; }

    // The picture view could not show the file it was given.
    Q_INVOKABLE void imageViewFailed(const QString& error);

signals:
    void promotionChanged();
    void isSinglePromotionChanged();
    void imageChanged();
    void lookChanged();

protected:
    void read() override {
        emit lookChanged();
        emit imageChanged();
    }

private:
    static QColor withAlpha(QColor color, qreal alpha) {
        color.setAlphaF(alpha);
        return color;
    }
    QColor toneGradient() const;
    void load();
    void loadFailed(const QString& error);
    void showErrorView(const QString& error);
    // Appends the address to the failed ones; true when it was not there yet.
    bool markFailed() const;

    QVariantMap promotion_;
    bool isSinglePromotion_ = false;
    QUrl imageSource_;
    bool loading_ = false;
    bool showStub_ = false;
    Clock::Timer errorViewPost_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
