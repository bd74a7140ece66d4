/*
 * Builds WidgetAlert values and the view model of the alert page. Every copy of a WidgetAlert
 * shares one immutable Data, and building one with a title writes a log line. The alert is shown
 * through WidgetGeneralDialog under routeName. WidgetAlertModel receives the alert through its
 * `alert` property and reads the design values in `read`. In `componentComplete` it finds its
 * route; for an auto-pressed alert it also starts a one-second timer and listens for context
 * changes. The buttons, the timer and the context event all leave through `close`, which acts only
 * while the route is still on its navigator.
 */
#include "views/widgets/widget_alert.h"

#include "app/app_translates.h"
#include "app/libs/extensions/num_extensions.h"
#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/utils_timer.h"
#include "views/widgets/widget_general_dialog_model.h"

using namespace std::chrono_literals;

namespace {
// Used in the log line, so an empty title reads "null", as a missing message does.
QString orNull(const QString& text) {
    return text.isEmpty() ? QStringLiteral("null") : text;
}

// Appends a "wght" font variation; the style comes in by value, so the config's own style stays
// unchanged.
TextStyle withWeight(TextStyle style, double weight) {
    style.fontVariations.append({QStringLiteral("wght"), weight});
    return style;
}

TextStyle titleTextStyle() {
    return textSwitch([](const DesignConfigBasic& v) { return withWeight(v.styleName40(), 500); },
                      [](const DesignConfigClassic& v) { return v.styleName50(); },
                      [](const DesignConfigModern& v) { return withWeight(v.styleName42(), 800); });
}

TextStyle messageTextStyle() {
    return textSwitch([](const DesignConfigBasic& v) { return v.styleMedium20(); },
                      [](const DesignConfigClassic& v) { return v.styleMedium20(); },
                      [](const DesignConfigModern& v) { return v.styleMedium20(); });
}

// Replaces the alpha rather than scaling it: 0.3 gives alpha 0.3 whatever the colour had before.
QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}
}  // namespace

// Logs at error level on every construction, even for an alert that is never shown.
WidgetAlert::WidgetAlert(QString title, Params params)
    : data_(std::make_shared<const Data>(Data{std::move(title), std::move(params)})) {
    const auto& made = *data_;
    logWithoutCaller(LogLevel::error,
                     QStringLiteral("WidgetAlert: Создано окно ошибки. title[") + orNull(made.title) +
                         QStringLiteral("] message[") +
                         (made.params.message ? *made.params.message : QStringLiteral("null")) +
                         QStringLiteral("] debugMessage[") + made.params.debugMessage + QStringLiteral("]"));
}

// Builds an empty Data so that `title()` and `params()` never dereference a null pointer.
WidgetAlert::WidgetAlert() : data_(std::make_shared<const Data>()) {}

// No `onButtonTapResult` is set, so a manual press, or the automatic one after the 10 s countdown,
// closes with no value and then calls `onButtonTap`.
WidgetAlert WidgetAlert::errorRetry(const QString& debugMessage, std::function<void()> onButtonTap) {
    Params params;
    params.debugMessage = debugMessage;
    params.buttonText = AppTranslates::alertRepeat.toString();
    params.isError = true;
    params.onButtonTap = std::move(onButtonTap);
    params.autoTapButtonAfter = 10s;
    return WidgetAlert(AppTranslates::errorUnknown.toString(), std::move(params));
}

// The key "alert" matches the REQUIRED `alert` property of WidgetAlertModel.
QVariantMap WidgetAlert::contentProperties() const {
    return {{QStringLiteral("alert"), QVariant::fromValue(*this)}};
}

Task<RouteResult> WidgetAlert::show(ToolsNavigator* navigator, bool isCancelable) const {
    return WidgetGeneralDialog::show(navigator, routeName, contentProperties(), isCancelable);
}

// A boolean true or the text "true" confirms; false, "yes" or no value does not.
bool WidgetAlert::isConfirmed(const RouteResult& result) {
    if (!result.hasValue()) return false;
    if (result.value.typeId() == QMetaType::Bool) return result.value.toBool();
    return result.value.typeId() == QMetaType::QString && result.value.toString() == QLatin1String("true");
}

WidgetAlertModel::WidgetAlertModel(QObject* parent) : DesignedViewModel(parent) {}

// Stops the timer and unsubscribes, so neither calls back into a destroyed model.
WidgetAlertModel::~WidgetAlertModel() {
    stopCountdown();
    if (contextUpdates_) contextUpdates_->unsubscribe();
}

QVariant WidgetAlertModel::alert() const {
    return alert_ ? QVariant::fromValue(*alert_) : QVariant();
}

void WidgetAlertModel::setAlert(const QVariant& alert) {
    // A variant that does not hold a WidgetAlert is ignored, and the previous alert stays.
    if (!alert.canConvert<WidgetAlert>()) return;
    alert_ = alert.value<WidgetAlert>();
    refresh();
}

bool WidgetAlertModel::showsErrorLabel() const {
    return alert_ && alert_->params().isError;
}

bool WidgetAlertModel::showsMessage() const {
    return alert_ && alert_->params().message.has_value();
}

QString WidgetAlertModel::message() const {
    return showsMessage() ? *alert_->params().message : QString();
}

bool WidgetAlertModel::showsSecondary() const {
    return alert_ && alert_->params().secondaryButtonText.has_value();
}

QString WidgetAlertModel::secondaryText() const {
    return showsSecondary() ? *alert_->params().secondaryButtonText : QString();
}

// Example: 75 gives "1:15" and 5 gives "0:05"; the seconds are zero-padded to two digits.
QString WidgetAlertModel::countdownText(int seconds) {
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString WidgetAlertModel::badgeText() const {
    return remaining_ ? countdownText(*remaining_) : QString();
}

TextStyleValue WidgetAlertModel::titleStyleOfVariant() {
    return TextStyleValue::of(titleTextStyle());
}

QColor WidgetAlertModel::textColorOfVariant() {
    const bool light = isLight();
    return configSwitch(
        [](const DesignConfigBasic& v) { return v.color101010(); },
        [](const DesignConfigClassic& v) { return v.colorBasicD8D8D8(); },
        [light](const DesignConfigModern& v) { return light ? v.colorBasicF0F0F0() : v.colorBasic202020(); });
}

TextStyleValue WidgetAlertModel::messageStyleOfVariant() {
    return TextStyleValue::of(messageTextStyle());
}

void WidgetAlertModel::read() {
    const bool dark = isDark();
    title_ = UpperCaseExtension::toUpperCaseIfDefault(alert_ ? alert_->title() : QString());
    titleStyle_ = titleStyleOfVariant();
    titleColor_ = textColorOfVariant();
    // onlyBasic yields a value only for the basic variant, so the label comes first everywhere
    // except basic.
    errorLabelFirst_ = !onlyBasic([](const DesignConfigBasic&) { return true; }).has_value();
    errorLabelCentred_ = errorLabelFirst_;
    errorLabel_ = AppTranslates::alertError.toString();
    errorLabelStyle_ = TextStyleValue::of(
        textSwitch([](const DesignConfigBasic& v) { return withWeight(v.styleSmall14(), 600); },
                   [](const DesignConfigClassic& v) { return withWeight(v.styleSmall14(), 600); },
                   [](const DesignConfigModern& v) { return v.styleSmall14(); }));
    errorLabelColor_ = configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                                    [](const DesignConfigClassic& v) { return v.colorDark808080(); },
                                    [](const DesignConfigModern& v) { return v.colorDark583030(); });
    messageStyle_ = messageStyleOfVariant();
    messageColor_ = titleColor_;
    messageWidth_ = NumExtensions::f(300);
    cardColor_ = WidgetGeneralDialogModel::cardColorOfVariant();
    headerGap_ = NumExtensions::h(10);
    const auto& buttonText = alert_ ? alert_->params().buttonText : std::nullopt;
    buttonText_ = buttonText ? *buttonText : AppTranslates::alertAccept.toString();
    buttonHeight_ = NumExtensions::h(50);
    // Ties the outlined secondary button to the basic variant, the one with the error label below.
    secondaryOutlined_ = !errorLabelFirst_;
    secondaryColor_ =
        onlyBasic([](const DesignConfigBasic& v) { return v.color101010(); }).value_or(QColor());
    const QColor badge = configSwitch(
        [](const DesignConfigBasic& v) { return v.colorBasicF8F8F8(); },
        [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
        [dark](const DesignConfigModern& v) { return dark ? v.colorBasicF0F0F0() : v.colorBasic202020(); });
    badgeTextColor_ = badge;
    // The border is the badge colour at 50 % alpha in the basic variant and 30 % in the others.
    badgeBorderColor_ =
        withOpacity(badge, onlyBasic([](const DesignConfigBasic&) { return 0.5; }).value_or(0.3));
    badgeStyle_ = TextStyleValue::of(
        textSwitch([](const DesignConfigBasic& v) { return withWeight(v.styleSmall14(), 600); },
                   [](const DesignConfigClassic& v) { return withWeight(v.styleSmall14(), 600); },
                   [](const DesignConfigModern& v) { return withWeight(v.styleSmall14(), 600); }));
    badgeRight_ = NumExtensions::w(12);
    badgePaddingH_ = NumExtensions::w(8);
    badgePaddingV_ = NumExtensions::h(4);
}

void WidgetAlertModel::componentComplete() {
    // The route is found before the guards return, since `isShown` and `close` need it even when
    // there is no countdown.
    route_ = ToolsNavigator::routeOf(this);
    if (started_ || !alert_ || !alert_->params().autoTapButtonAfter) return;
    started_ = true;
    // duration_cast truncates, so 1500 ms gives a 1 s countdown.
    const auto after = std::chrono::duration_cast<std::chrono::seconds>(*alert_->params().autoTapButtonAfter);
    remaining_ = static_cast<int>(after.count());
    emit countdownChanged();
    timer_ = di.get<UtilsTimer>(1s, [this](UtilsTimer&) { onTick(); });
    // Only a context really set closes the alert: a failed image posts the same event.
    if (di.isRegistered<ServiceAppContext>())
        contextSetCount_ = di.get<ServiceAppContext>()->contextSetCount();
    contextUpdates_ = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged&) { onContextChanged(); });
}

bool WidgetAlertModel::isShown() const {
    // False once closed, or once the route has left its navigator's stack by some other path.
    if (closed_ || !route_ || !route_->navigator()) return false;
    const ToolsNavigator* navigator = route_->navigator();
    for (int i = 0; i < navigator->count(); ++i) {
        if (navigator->at(i) == route_) return true;
    }
    return false;
}

void WidgetAlertModel::stopCountdown() {
    if (timer_) timer_->cancel();
    timer_.reset();
    // countdownChanged is emitted only when a badge was showing, so that `showsBadge` turns false.
    if (remaining_) {
        remaining_.reset();
        emit countdownChanged();
    }
}

bool WidgetAlertModel::close(RouteResult result) {
    if (!isShown()) return false;
    // Set before the route is removed, so any call made during the removal sees the alert as no
    // longer shown and returns false.
    closed_ = true;
    stopCountdown();
    if (contextUpdates_) contextUpdates_->unsubscribe();
    route_->navigator()->removeRoute(route_, std::move(result));
    return true;
}

void WidgetAlertModel::onTick() {
    if (!isShown() || !remaining_) {
        stopCountdown();
        return;
    }
    // Presses at 1 instead of showing 0:00. Starting from 10, nine ticks count down to 1 and the
    // tenth presses, 10 s in.
    if (*remaining_ <= 1) {
        pressMain();
        return;
    }
    --*remaining_;
    emit countdownChanged();
}

void WidgetAlertModel::onContextChanged() {
    if (!isShown() || !di.isRegistered<ServiceAppContext>()) return;
    const auto contexts = di.get<ServiceAppContext>();
    // Closes only when a context is present and the set count differs from the one recorded in
    // `componentComplete`.
    if (!contexts->appContext() || contexts->contextSetCount() == contextSetCount_) return;
    close(RouteResult::none());
}

void WidgetAlertModel::pressMain() {
    if (!alert_) return;
    // Copied first: closing the route lets its awaiting caller run before the action.
    const WidgetAlert alert = *alert_;
    const auto& result = alert.params().onButtonTapResult;
    // Once the alert is closed this returns early, so a tap and a tick arriving together run the
    // action only once.
    if (!close(result ? RouteResult::of(*result) : RouteResult::none())) return;
    if (alert.params().onButtonTap) alert.params().onButtonTap();
}

void WidgetAlertModel::pressSecondary() {
    // Does nothing when the alert is no longer shown.
    close(RouteResult::none());
}
