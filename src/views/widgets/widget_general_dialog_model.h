#pragma once

#include <QColor>

#include "support/tools/tools_navigator.h"
#include "views/widgets/designed_view_model.h"

// The frame of every dialog: a transparent route over the navigator whose page (the barrier, the
// card and the close icon) holds the content.
namespace WidgetGeneralDialog {
inline constexpr double heightReserve = 84;
inline const QString closeIcon = QStringLiteral("assets/icons/close.32.svg");
// The frame's own row in the table of routes; each dialog route's row names its content.
inline const QString frameRoute = QStringLiteral("WidgetGeneralDialog");

// Pushes the dialog of the route and completes with how it was closed: its background and close icon
// dismiss it, the back action closes it without a value, the content closes it with its own results.
// A dialog that is not cancellable closes only through its content. A route without a page is
// dismissed at once (and logged).
Task<RouteResult> show(ToolsNavigator* navigator, const QString& routeName, QVariantMap contentProperties,
                       bool isCancelable = true);
}  // namespace WidgetGeneralDialog

// The dialog page's colours and sizes by variant, and the closing by background and icon.
class WidgetGeneralDialogModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isCancelable READ isCancelable WRITE setCancelable NOTIFY changed)
    Q_PROPERTY(QColor barrierColor READ barrierColor NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(double heightReserve READ heightReserve NOTIFY changed)
    Q_PROPERTY(QString closeIcon READ closeIcon CONSTANT)

public:
    explicit WidgetGeneralDialogModel(QObject* parent = nullptr);

    bool isCancelable() const { return isCancelable_; }
    void setCancelable(bool cancelable) { setInput(isCancelable_, cancelable); }
    QColor barrierColor() const { return barrierColor_; }
    QColor cardColor() const { return cardColor_; }
    double heightReserve() const { return heightReserve_; }
    QString closeIcon() const { return WidgetGeneralDialog::closeIcon; }

    // The dialog card's colour, which the alert's card shares.
    static QColor cardColorOfVariant();

    // A tap on the background or the close icon: dismisses a cancellable dialog.
    Q_INVOKABLE void dismiss();

protected:
    void read() override;

private:
    bool isCancelable_ = true;
    QColor barrierColor_;
    QColor cardColor_;
    double heightReserve_ = WidgetGeneralDialog::heightReserve;
};
