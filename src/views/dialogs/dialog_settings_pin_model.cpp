/*
 * Collects a PIN from a hidden QML field and compares it to the terminal's settings PIN. setCode
 * filters the input, and cells, barAt and barColors render it after each changed signal. check
 * closes the route with "true" on a match, which show reads as confirmation.
 */
#include "views/dialogs/dialog_settings_pin_model.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

#include "app/app_translates.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "views/dialogs/dialog_routes.h"
#include "views/widgets/widget_alert.h"
#include "views/widgets/widget_general_dialog_model.h"

Task<bool> DialogSettingsPinModel::show() {
    const RouteResult result =
        co_await WidgetGeneralDialog::show(DialogRoutes::mainNavigator(), routeName, {}, true);
    co_return WidgetAlert::isConfirmed(result);
}

DialogSettingsPinModel::DialogSettingsPinModel(QObject* parent) : RouteBoundModel(parent) {
    // The check is skipped when the terminal service is not registered, so the model can be built
    // without it.
    if (di.isRegistered<ServiceTerminals>()) warnIfMalformed(di.get<ServiceTerminals>()->getSettingsPin());
}

void DialogSettingsPinModel::warnIfMalformed(const QString& pin) {
    static QSet<QString> warned;
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    // An empty PIN is skipped: without one, access is granted without this dialog.
    if (pin.isEmpty() || fourDigits.match(pin).hasMatch() || warned.contains(pin)) return;
    warned.insert(pin);
    // The value itself is a secret: only its length is told.
    logW(QStringLiteral("Settings PIN is not four digits (length ") + QString::number(pin.size()) +
         QStringLiteral("): it cannot be entered"));
}

void DialogSettingsPinModel::setCode(const QString& text) {
    QString digits;
    // Non-digits are dropped and digits beyond four are ignored: "12a345" becomes "1234".
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < kLength) digits += c;
    }
    code_ = digits;
    errorText_.reset();
    emit changed();
}

QStringList DialogSettingsPinModel::cells() const {
    QStringList list;
    // One "•" per typed digit: code "12" gives ["•", "•", "", ""].
    for (int i = 0; i < kLength; ++i) list << (code_.size() > i ? QStringLiteral("•") : QString());
    return list;
}

DialogSettingsPinModel::Bar DialogSettingsPinModel::barAt(int index) const {
    // With code "12", indices 0 and 1 are filled, 2 is current and 3 is empty; with four digits
    // there is no current bar.
    if (index < code_.size()) return Bar::filled;
    return index == code_.size() ? Bar::current : Bar::empty;
}

QVariantList DialogSettingsPinModel::barColors() const {
    struct Colors {
        QColor filled, current, empty;
    };
    // The three colors depend on the active design variant, and each bar then takes the one for
    // its state.
    const Colors colors = configSwitch(
        [](const DesignConfigBasic& v) {
            return Colors{v.color101010(), v.colorSecondaryFEC001(), v.colorBasicD8D8D8()};
        },
        [](const DesignConfigClassic& v) {
            return Colors{v.colorBasicD8D8D8(), v.colorSecondary625225(), v.colorDark808080()};
        },
        [](const DesignConfigModern& v) {
            return Colors{v.colorBasic202020(), v.colorSecondaryFFDC60(), v.colorBasicD0D0D0()};
        });
    QVariantList list;
    for (int i = 0; i < kLength; ++i) {
        const Bar bar = barAt(i);
        list << (bar == Bar::filled ? colors.filled : bar == Bar::current ? colors.current : colors.empty);
    }
    return list;
}

QColor DialogSettingsPinModel::errorColor() const {
    return configSwitch([](const DesignConfigBasic& v) { return v.colorErrorFF1E1E(); },
                        [](const DesignConfigClassic& v) { return v.colorGeneralD1B155(); },
                        [](const DesignConfigModern& v) { return v.colorSecondaryFFDC60(); });
}

QString DialogSettingsPinModel::title() const {
    return AppTranslates::settingsPinTitle.toUpperCaseIfDefault();
}

TextStyleValue DialogSettingsPinModel::titleStyle() const {
    return WidgetAlertModel::titleStyleOfVariant();
}

QColor DialogSettingsPinModel::textColor() const {
    return WidgetAlertModel::textColorOfVariant();
}

QString DialogSettingsPinModel::buttonText() const {
    return AppTranslates::settingsPinAction.toUpperCaseIfDefault();
}

bool DialogSettingsPinModel::check() {
    // Focus is dropped first, so QML drops the keyboard focus whatever the outcome.
    emit focusDropped();
    const QString pin = di.get<ServiceTerminals>()->getSettingsPin();
    // Because of the length test, an empty or malformed configured PIN never matches: the code
    // holds at most four digits.
    if (code_.size() == kLength && code_ == pin) {
        closeRoute(RouteResult::of(QStringLiteral("true")));
        return true;
    }
    errorText_ = AppTranslates::settingsPinErrorCode.toString();
    // No change signal is sent once the route has left its stack.
    if (isShown()) emit changed();
    return false;
}

int DialogSettingsPinModel::onLifecycleChange(int state) {
    const bool resumed = state == Qt::ApplicationActive;
    // Becoming active right after being inactive asks for no refocus, and the recorded state is
    // left as it was.
    if (lastLifecycleState_ == Qt::ApplicationInactive && resumed) return -1;
    // Otherwise, a resume while the dialog is still shown asks QML to refocus after 10 ms.
    const int delay = resumed && isShown() ? 10 : -1;
    lastLifecycleState_ = state;
    return delay;
}
