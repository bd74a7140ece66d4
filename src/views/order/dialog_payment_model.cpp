/*
 * Fills the payment overlay from the current order. rebuild reads whether the order is paid and
 * the points it earned, then picks the title, the message and the bonus line. It then builds
 * colours and text styles per design variant through configSwitch, stores them with setLook and
 * emits changed. The gap getters switch on the bonus line, so they change with it.
 */
#include "views/order/dialog_payment_model.h"

#include "app/app_translates.h"
#include "app/libs/extensions/num_extensions.h"

// Only the first "%s" is replaced: "Thanks, %s" with "Client" gives "Thanks, Client". at is 8, and
// mid(10) skips the two placeholder characters.
QString DialogPaymentModel::withName(const QString& text, const QString& name) {
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at < 0) return text;
    return text.left(at) + name + text.mid(at + 2);
}

void DialogPaymentModel::rebuild() {
    const auto heldOrder = currentOrder();
    const Order& order = *heldOrder;
    const std::int64_t earned = order.loyalty.orderPointsEarned;
    paid_ = order.isPayed();
    // A client without a name still earns: the anonymous message with the bonus line.
    bonusLineShown_ = paid_ && earned >= 1 && order.client.has_value();
    title_ = paid_ ? AppTranslates::dialogPaymentSuccessTitle.toUpperCaseIfDefault()
                   : AppTranslates::dialogPaymentTitle.toUpperCaseIfDefault();
    const QString name = order.client ? order.client->name : QString();
    // Unpaid shows the paying message; paid shows the named message when the client has a
    // non-empty name, otherwise the anonymous one.
    if (!paid_)
        message_ = AppTranslates::dialogPaymentMessage.toString();
    else if (!name.isEmpty())
        message_ = withName(AppTranslates::dialogPaymentSuccessMessageClientName.toString(), name);
    else
        message_ = AppTranslates::dialogPaymentSuccessMessageAnonym.toString();
    // 5 points gives "+5"; the word is the plural form for 5, lower-cased.
    bonusNumber_ = bonusLineShown_ ? QStringLiteral("+") + QString::number(earned) : QString();
    bonusWord_ =
        bonusLineShown_ ? AppTranslates::pluralBonus(static_cast<double>(earned)).toLower() : QString();

    const bool light = isLight();
    TextStyle title = configSwitch([](const DesignConfigBasic& v) { return v.styleName40(); },
                                   [](const DesignConfigClassic& v) { return v.styleName50(); },
                                   [](const DesignConfigModern& v) { return v.styleName42(); });
    // Per-variant tweaks to the chosen title style: Basic sets line height 1.0, Modern adds weight
    // 800, Classic keeps it unchanged.
    configSwitch([&](const DesignConfigBasic&) { title.height = 1.0; }, [](const DesignConfigClassic&) {},
                 [&](const DesignConfigModern&) {
                     title.fontVariations << FontVariation{QStringLiteral("wght"), 800};
                 });
    // A style without a font size takes 14 before scaling.
    title.fontSize = NumExtensions::f(title.fontSize.value_or(14));
    TextStyle message = configSwitch([](const DesignConfigBasic& v) { return v.styleMedium20(); },
                                     [](const DesignConfigClassic& v) { return v.styleMedium20(); },
                                     [](const DesignConfigModern& v) { return v.styleMedium20(); });
    configSwitch(
        [&](const DesignConfigBasic&) {
            message.fontVariations << FontVariation{QStringLiteral("wdth"), 80}
                                   << FontVariation{QStringLiteral("wght"), 500};
        },
        [](const DesignConfigClassic&) {}, [](const DesignConfigModern&) {});
    // The number copies the message style after the Basic width and weight variations, so it
    // inherits them. Its size is 24/20 of the message size: 20 gives 24, and an unset size
    // defaults to 20, also giving 24.
    TextStyle number = message;
    number.fontSize = NumExtensions::f(message.fontSize.value_or(20) * 24 / 20);
    number.height = 1.1;
    // Done after the number is built: an unset message size becomes 14 here, while the number used
    // 20.
    message.fontSize = NumExtensions::f(message.fontSize.value_or(14));

    Look look;
    look.background = VARIANT_VALUE(colorPlain000000, colorSuperDark303030, colorPlain000000);
    // Alpha out of 255, set per variant on the background colour.
    look.background.setAlpha(configSwitch([](const DesignConfigBasic&) { return 102; },
                                          [](const DesignConfigClassic&) { return 204; },
                                          [](const DesignConfigModern&) { return 102; }));
    // In Modern the card and text colours swap with light, so the text always takes the colour the
    // card does not.
    const auto modernCard = [light](const DesignConfigModern& v) {
        return light ? v.colorBasic202020() : v.colorBasicF0F0F0();
    };
    const auto modernText = [light](const DesignConfigModern& v) {
        return light ? v.colorBasicF0F0F0() : v.colorBasic202020();
    };
    look.cardColor =
        configSwitch([](const DesignConfigBasic& v) { return v.colorPlainFFFFFF(); },
                     [](const DesignConfigClassic& v) { return v.colorBasic080808(); }, modernCard);
    look.titleStyle = TextStyleValue::of(title);
    look.titleColor =
        configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                     [](const DesignConfigClassic& v) { return v.colorBasicD8D8D8(); }, modernText);
    look.messageStyle = TextStyleValue::of(message);
    // The message takes the title's colour in every variant.
    look.messageColor = look.titleColor;
    look.numberStyle = TextStyleValue::of(number);
    look.accentColor = numberAccentColor();
    look.successColor = VARIANT_VALUE(colorSuccess42AF00, colorSuccess51CF5E, colorSuccess027F00);
    // The new look goes through setLook together with look_; changed is still emitted on every
    // rebuild.
    setLook(look_, std::move(look));
    emit changed();
}
