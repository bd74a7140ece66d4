#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "support/utils/clock.h"
#include "views/widgets/designed_view_model.h"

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
    // {text, fill, border, textColor} per tag, the first one in the accent colour.
    Q_PROPERTY(QVariantList tags READ tags NOTIFY lookChanged)
    Q_PROPERTY(QVariantMap tagStyle READ tagStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor pictureBackground READ pictureBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor frameColor READ frameColor NOTIFY lookChanged)
    Q_PROPERTY(QColor toneBase READ toneBase NOTIFY lookChanged)
    Q_PROPERTY(QColor toneGradient READ toneGradient NOTIFY lookChanged)
    // The modern card's top shade: opaque black at the top, fading out downwards.
    Q_PROPERTY(QColor topShade READ topShade CONSTANT)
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
    QVariantMap tagStyle() const;
    QColor pictureBackground() const;
    QColor frameColor() const;
    static QColor topShade() { return Qt::black; }
    QColor toneBase() const;
    QColor toneGradient() const;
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
