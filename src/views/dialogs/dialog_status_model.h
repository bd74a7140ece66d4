#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>

#include "support/utils/async.h"
#include "views/dialogs/route_bound_model.h"

// The status dialog: which terminal and restaurant the display is paired with, and its button that
// unbinds the display after a confirmation.
class DialogStatusModel : public RouteBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)

public:
    static inline const QString routeName = QStringLiteral("status");

    // Opens the dialog on the main navigator; completes when it closes.
    static Task<void> show();
    // Opens it without waiting.
    static void open();
    // Confirmation, then the full clearing and the connect dialog, not cancellable.
    static Task<void> unbind();

    using RouteBoundModel::RouteBoundModel;

    QString title() const;
    // Terminal id, then restaurant name (empty texts without a pairing).
    QString message() const;
    QString buttonText() const;

    // The main button: the dialog closes, then the unbinding is asked.
    Q_INVOKABLE void onMainButton();
};
