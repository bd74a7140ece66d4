#pragma once

#include <QtQml/qqmlregistration.h>

#include "views/widgets/context_view_model.h"

// The payment overlay: paying (title, message, progress) or paid (success title, the client's or the
// anonymous message, the points earned, the done icon).
class DialogPaymentModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool paid READ paid NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool bonusLineShown READ bonusLineShown NOTIFY changed)
    Q_PROPERTY(QString bonusNumber READ bonusNumber NOTIFY changed)
    Q_PROPERTY(QString bonusWord READ bonusWord NOTIFY changed)
    // Reference heights (scaled by height) of the gaps below the title and below the message.
    Q_PROPERTY(double gapAfterTitle READ gapAfterTitle NOTIFY changed)
    Q_PROPERTY(double gapAfterMessage READ gapAfterMessage NOTIFY changed)

    Q_PROPERTY(QColor background READ background NOTIFY lookChanged)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue titleStyle READ titleStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue messageStyle READ messageStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor messageColor READ messageColor NOTIFY lookChanged)
    // The points earned: the message style at 24/20 of its size.
    Q_PROPERTY(TextStyleValue numberStyle READ numberStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY lookChanged)
    Q_PROPERTY(QColor successColor READ successColor NOTIFY lookChanged)

public:
    explicit DialogPaymentModel(QObject* parent = nullptr) : ContextViewModel(parent) {}

    bool paid() const { return paid_; }
    QString title() const { return title_; }
    QString message() const { return message_; }
    bool bonusLineShown() const { return bonusLineShown_; }
    QString bonusNumber() const { return bonusNumber_; }
    QString bonusWord() const { return bonusWord_; }
    double gapAfterTitle() const { return bonusLineShown_ ? 18 : 10; }
    double gapAfterMessage() const { return bonusLineShown_ ? 26 : 40; }

    QColor background() const { return look_.background; }
    QColor cardColor() const { return look_.cardColor; }
    TextStyleValue titleStyle() const { return look_.titleStyle; }
    QColor titleColor() const { return look_.titleColor; }
    TextStyleValue messageStyle() const { return look_.messageStyle; }
    QColor messageColor() const { return look_.messageColor; }
    TextStyleValue numberStyle() const { return look_.numberStyle; }
    QColor accentColor() const { return look_.accentColor; }
    QColor successColor() const { return look_.successColor; }

    // The first "%s" of the text replaced by the name; a text without one stays as it is.
    static QString withName(const QString& text, const QString& name);

protected:
    void rebuild() override;

private:
    struct Look {
        QColor background;
        QColor cardColor;
        TextStyleValue titleStyle;
        QColor titleColor;
        TextStyleValue messageStyle;
        QColor messageColor;
        TextStyleValue numberStyle;
        QColor accentColor;
        QColor successColor;
        bool operator==(const Look&) const = default;
    };

    bool paid_ = false;
    QString title_;
    QString message_;
    bool bonusLineShown_ = false;
    QString bonusNumber_;
    QString bonusWord_;
    Look look_;
};
