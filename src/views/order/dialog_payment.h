#pragma once

#include <QtQml/qqmlregistration.h>

#include <QVariantMap>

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
    Q_PROPERTY(QVariantMap look READ look NOTIFY lookChanged)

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
    QVariantMap look() const { return look_; }

    // The first "%s" of the text replaced by the name; a text without one stays as it is.
    static QString withName(const QString& text, const QString& name);

signals:
    void changed();
    void lookChanged();

protected:
    void rebuild() override;

private:
    bool paid_ = false;
    QString title_;
    QString message_;
    bool bonusLineShown_ = false;
    QString bonusNumber_;
    QString bonusWord_;
    QVariantMap look_;
};
