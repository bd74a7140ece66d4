#pragma once

#include <QColor>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/singletons/text_style_value.h"
#include "support/tools/tools_navigator.h"
#include "views/widgets/designed_view_model.h"

class UtilsTimer;
template <class T>
class EventBusSubscriber;
struct EventAppContextChanged;

// The named parameters of an alert.
struct WidgetAlertParams {
    std::optional<QString> message;
    QString debugMessage;               // written to the log only
    std::optional<QString> buttonText;  // none: the text `alertAccept`
    bool isError = false;
    // Called after the main button closed the alert.
    std::function<void()> onButtonTap;
    // The value the main button closes the alert with ("true" for confirmations).
    std::optional<QString> onButtonTapResult;
    // A second button that closes the alert without a value.
    std::optional<QString> secondaryButtonText;
    // The main button presses itself after this long, with a countdown badge.
    std::optional<std::chrono::milliseconds> autoTapButtonAfter;
};

// The system's message box, shown in the dialog frame under the route name "alert". Constructing
// one writes its error line, whether it is shown or not.
class WidgetAlert {
public:
    using Params = WidgetAlertParams;

    static inline const QString routeName = QStringLiteral("alert");

    explicit WidgetAlert(QString title, Params params = {});
    // An empty alert, for QVariant only; it writes no line.
    WidgetAlert();

    // The error alert that retries by itself after 10 s.
    static WidgetAlert errorRetry(const QString& debugMessage, std::function<void()> onButtonTap);

    // Shows the alert on the navigator; completes with the result it closed with.
    Task<RouteResult> show(ToolsNavigator* navigator, bool isCancelable = true) const;
    // The alert as the content of a dialog of another route name.
    QVariantMap contentProperties() const;

    // Only the explicit value "true" (text or boolean) confirms; none and a dismissal never do.
    static bool isConfirmed(const RouteResult& result);

    const QString& title() const { return data_->title; }
    const Params& params() const { return data_->params; }

private:
    struct Data {
        QString title;
        Params params;
    };
    std::shared_ptr<const Data> data_;
};

Q_DECLARE_METATYPE(WidgetAlert)

// The alert's page: texts, colours and styles by variant, the header's order, the buttons and the
// countdown. Its buttons act once and only while the alert is shown.
class WidgetAlertModel : public DesignedViewModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A WidgetAlert.
    Q_PROPERTY(QVariant alert READ alert WRITE setAlert NOTIFY changed REQUIRED)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(TextStyleValue titleStyle READ titleStyle NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY changed)
    Q_PROPERTY(bool showsErrorLabel READ showsErrorLabel NOTIFY changed)
    // Error label above the title; the basic variant puts it below.
    Q_PROPERTY(bool errorLabelFirst READ errorLabelFirst NOTIFY changed)
    Q_PROPERTY(QString errorLabel READ errorLabel NOTIFY changed)
    Q_PROPERTY(TextStyleValue errorLabelStyle READ errorLabelStyle NOTIFY changed)
    Q_PROPERTY(QColor errorLabelColor READ errorLabelColor NOTIFY changed)
    Q_PROPERTY(bool errorLabelCentred READ errorLabelCentred NOTIFY changed)
    Q_PROPERTY(bool showsMessage READ showsMessage NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(TextStyleValue messageStyle READ messageStyle NOTIFY changed)
    Q_PROPERTY(QColor messageColor READ messageColor NOTIFY changed)
    Q_PROPERTY(double messageWidth READ messageWidth NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(double headerGap READ headerGap NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(double buttonHeight READ buttonHeight NOTIFY changed)
    Q_PROPERTY(bool showsSecondary READ showsSecondary NOTIFY changed)
    Q_PROPERTY(QString secondaryText READ secondaryText NOTIFY changed)
    // Basic: the outlined button in `secondaryColor`; else a primary button.
    Q_PROPERTY(bool secondaryOutlined READ secondaryOutlined NOTIFY changed)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor NOTIFY changed)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY countdownChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY countdownChanged)
    Q_PROPERTY(QColor badgeBorderColor READ badgeBorderColor NOTIFY changed)
    Q_PROPERTY(QColor badgeTextColor READ badgeTextColor NOTIFY changed)
    Q_PROPERTY(TextStyleValue badgeStyle READ badgeStyle NOTIFY changed)
    Q_PROPERTY(double badgeRight READ badgeRight NOTIFY changed)
    Q_PROPERTY(double badgePaddingH READ badgePaddingH NOTIFY changed)
    Q_PROPERTY(double badgePaddingV READ badgePaddingV NOTIFY changed)

public:
    explicit WidgetAlertModel(QObject* parent = nullptr);
    ~WidgetAlertModel() override;

    QVariant alert() const;
    void setAlert(const QVariant& alert);

    QString title() const { return title_; }
    TextStyleValue titleStyle() const { return titleStyle_; }
    QColor titleColor() const { return titleColor_; }
    bool showsErrorLabel() const;
    bool errorLabelFirst() const { return errorLabelFirst_; }
    QString errorLabel() const { return errorLabel_; }
    TextStyleValue errorLabelStyle() const { return errorLabelStyle_; }
    QColor errorLabelColor() const { return errorLabelColor_; }
    bool errorLabelCentred() const { return errorLabelCentred_; }
    bool showsMessage() const;
    QString message() const;
    TextStyleValue messageStyle() const { return messageStyle_; }
    QColor messageColor() const { return messageColor_; }
    double messageWidth() const { return messageWidth_; }
    QColor cardColor() const { return cardColor_; }
    double headerGap() const { return headerGap_; }
    QString buttonText() const { return buttonText_; }
    double buttonHeight() const { return buttonHeight_; }
    bool showsSecondary() const;
    QString secondaryText() const;
    bool secondaryOutlined() const { return secondaryOutlined_; }
    QColor secondaryColor() const { return secondaryColor_; }
    bool showsBadge() const { return remaining_.has_value(); }
    QString badgeText() const;
    QColor badgeBorderColor() const { return badgeBorderColor_; }
    QColor badgeTextColor() const { return badgeTextColor_; }
    TextStyleValue badgeStyle() const { return badgeStyle_; }
    double badgeRight() const { return badgeRight_; }
    double badgePaddingH() const { return badgePaddingH_; }
    double badgePaddingV() const { return badgePaddingV_; }
    std::optional<int> remainingSeconds() const { return remaining_; }

    // "m:ss".
    static QString countdownText(int seconds);
    // The title's style, the colour of title and message, and the message's style on the card of
    // the variant; the service dialogs write in them too.
    static TextStyleValue titleStyleOfVariant();
    static QColor textColorOfVariant();
    static TextStyleValue messageStyleOfVariant();

    // The main button: closes the alert with its result, then runs its action.
    Q_INVOKABLE void pressMain();
    // The secondary button: closes the alert without a value.
    Q_INVOKABLE void pressSecondary();

    void classBegin() override {}
    // The alert is shown: the countdown starts, once.
    void componentComplete() override;

signals:
    void countdownChanged();

protected:
    void read() override;

private:
    bool isShown() const;
    void stopCountdown();
    // Closes the alert's own route; false when it is no longer shown.
    bool close(RouteResult result);
    void onTick();
    void onContextChanged();

    std::optional<WidgetAlert> alert_;
    QPointer<ToolsRoute> route_;
    bool closed_ = false;
    bool started_ = false;
    std::optional<int> remaining_;
    std::shared_ptr<UtilsTimer> timer_;
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> contextUpdates_;
    std::uint64_t contextSetCount_ = 0;

    QString title_;
    TextStyleValue titleStyle_;
    QColor titleColor_;
    bool errorLabelFirst_ = true;
    bool errorLabelCentred_ = true;
    QString errorLabel_;
    TextStyleValue errorLabelStyle_;
    QColor errorLabelColor_;
    TextStyleValue messageStyle_;
    QColor messageColor_;
    double messageWidth_ = 300;
    QColor cardColor_;
    double headerGap_ = 10;
    QString buttonText_;
    double buttonHeight_ = 50;
    bool secondaryOutlined_ = false;
    QColor secondaryColor_;
    QColor badgeBorderColor_;
    QColor badgeTextColor_;
    TextStyleValue badgeStyle_;
    double badgeRight_ = 12;
    double badgePaddingH_ = 8;
    double badgePaddingV_ = 4;
};
