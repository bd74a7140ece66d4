#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QJSValue>
#include <QString>
#include <memory>

#include "app/models/payload.h"
#include "app/singletons/text_style_value.h"
#include "app/tools/design_follower.h"
#include "support/utils/async.h"
#include "views/dialogs/route_bound_model.h"

// The connect dialog: staff type the connection code, confirm the restaurant it names, and the
// display pairs, connects, subscribes in the background and opens the status dialog.
class DialogConnectModel : public RouteBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isCodeError READ isCodeError NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(TextStyleValue titleStyle READ titleStyle NOTIFY changed)
    Q_PROPERTY(TextStyleValue messageStyle READ messageStyle NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    Q_PROPERTY(QColor hintColor READ hintColor NOTIFY changed)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static inline const QString routeName = QStringLiteral("connect");
    // A pairing attempt runs somewhere; a second one is refused meanwhile.
    static inline bool connectInProgress = false;

    // Opens the dialog on the main navigator; completes when it closes.
    static Task<void> show(bool isCancelable);

    explicit DialogConnectModel(QObject* parent = nullptr);

    QString code() const { return code_; }
    // An edit of the field: clears the code error.
    void setCode(const QString& code);
    bool isLoading() const { return isLoading_; }
    bool isCodeError() const { return isCodeError_; }
    bool buttonEnabled() const { return !code_.isEmpty() && !isLoading_; }
    QString title() const;
    QString message() const;
    QString hintText() const;
    QString errorText() const;
    QString buttonText() const;
    TextStyleValue titleStyle() const;
    TextStyleValue messageStyle() const;
    QColor textColor() const;
    // The field's hint and its underline at rest.
    QColor hintColor() const;
    double cardWidth() const;
    int revision() const { return revision_; }

    // The button: ignored while an attempt runs or without a code. A Promise of the attempt's end.
    Q_INVOKABLE QJSValue onButtonTap();
    Task<void> handleCode(QString code);

signals:
    void changed();

private:
    struct Attempt {
        bool pairingConfirmed = false;
    };
    Task<void> onResponsePayload(RootPayload payload, std::shared_ptr<Attempt> attempt);
    void reset(const std::shared_ptr<Attempt>& attempt, bool rebuild);
    void rebuild();

    QString code_;
    bool isLoading_ = false;
    bool isCodeError_ = false;
    int revision_ = 0;
    DesignFollower design_{[this] { rebuild(); }};
};

// Connect with the progress overlay, subscribe in the background, then the status dialog; a failure
// is offered again by its alert as long as staff retry. Never fails.
Task<void> connectAfterPairing();
