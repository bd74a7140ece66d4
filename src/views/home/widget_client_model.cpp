/*
 * Fills the known client's card from the current order on each rebuild: whether a client is
 * present, the card height and bottom text, the name and points, and the per-design look.
 */
#include "views/home/widget_client_model.h"

#include "app/app_translates.h"
#include "app/libs/extensions/upper_case_extension.h"
#include "support/tools/tools_mapper.h"

void WidgetClientModel::rebuild() {
    const auto heldOrder = currentOrder();
    const Order& order = *heldOrder;
    const Loyalty& loyalty = order.loyalty;
    shown_ = order.client.has_value();
    // As sent: failed images do not count here.
    const bool recommendationsTitle = !loyalty.recommendations.isEmpty() && loyalty.promotions.isEmpty();
    // The height becomes 208 for a greeting message or the title even without a client; bottomText
    // stays empty in that case.
    cardHeight_ = !loyalty.clientGreetingMessage.isEmpty() || recommendationsTitle ? 208 : 100;
    bottomText_ = shown_ ? (recommendationsTitle
                                ? AppTranslates::recommendationsTitle.toUpperCaseIfDefault()
                                : UpperCaseExtension::toUpperCaseIfDefault(loyalty.clientGreetingMessage))
                         : QString();
    greetingLabel_ = AppTranslates::profileGreeting.toString();
    name_ = shown_ ? UpperCaseExtension::toUpperCaseIfDefault(order.client->name) : QString();
    // Whether points show depends only on bonus earning, not on shown_.
    pointsShown_ = loyalty.bonusEarnEnabled;
    pointsLabel_ = AppTranslates::pluralBonusZero.toString();
    pointsText_ = ToolsMapper::roundPrice_optionalDot(static_cast<double>(loyalty.clientPointsTotal));
    Look look;
    look.textColor = VARIANT_VALUE(colorPlain000000, colorPlain000000, colorPlain000000);
    look.labelStyle = VARIANT_STYLE(styleSmall12, styleSmall12, styleSmall12);
    look.nameStyle = VARIANT_STYLE(styleName40, styleName50, styleName42);
    look.bottomStyle = VARIANT_STYLE(styleMedium20, styleMedium20, styleMedium20);
    setLook(look_, std::move(look));
    emit changed();
}
