/*
 * Computes the order summary. The sum of the lines, the discount, the points spent and the total
 * are exact decimals, turned into doubles and decimal counts for the counters, with colours chosen
 * per design variant. pointsSpent and roundedTotal are static, so the points row and the total use
 * the same arithmetic. rebuild recomputes every field from the current order and context, then
 * emits changed.
 */
#include "views/order/widget_order_summary_model.h"

#include "app/app_translates.h"
#include "app/tools/tools_mapper_decimal.h"

Decimal WidgetOrderSummaryModel::pointsSpent(const Loyalty& loyalty) {
    // The double is converted first and then rounded to two places, for example 12.345 becomes
    // 12.35.
    return Decimal::fromDouble(loyalty.orderPointsSpent).roundHalfAwayFromZero(2);
}

// Example: a sum of 1000, a discount of 150 and 12.35 points spent give 837.65, which the rule
// then rounds to whole units.
Decimal WidgetOrderSummaryModel::roundedTotal(const Order& order, RoundingRule rule) {
    return ToolsMapperDecimal::roundByRule(
        order.getTotalPrice() - order.discountAmount - pointsSpent(order.loyalty), rule);
}

void WidgetOrderSummaryModel::rebuild() {
    const auto held = context();
    const auto heldOrder = currentOrder();
    const Order& order = *heldOrder;
    // Without a context, rounding falls back to the down rule.
    const RoundingRule rule = held ? held->roundingRule : RoundingRule::down;

    sumLabel_ = AppTranslates::orderSummaryName.toUpperCaseIfDefault();
    sumText_ = ToolsMapperDecimal::roundPrice_optionalDot(order.getTotalPrice());

    // Classic lays the order on its colorBasic080808 scaffold: the summary takes the colours of the
    // order's other texts there (names and sum in colorBasicF8F8F8, zero amounts in colorDark808080),
    // as colorBasic080808 itself would not show. In the dark theme the modern scaffold is dark and
    // colorBasicF0F0F0 turns dark with it: the texts take its light counterpart, colorBasic202020.
    const bool dark = isDark();
    const auto modernText = [dark](const DesignConfigModern& v) {
        return dark ? v.colorBasic202020() : v.colorBasicF0F0F0();
    };
    const QColor textColor =
        configSwitch([](const DesignConfigBasic& v) { return v.colorPlain000000(); },
                     [](const DesignConfigClassic& v) { return v.colorBasicF8F8F8(); }, modernText);
    const QColor lit = configSwitch([](const DesignConfigBasic& v) { return v.colorGreen43AF00(); },
                                    [](const DesignConfigClassic& v) { return v.colorSecondary625225(); },
                                    [dark](const DesignConfigModern& v) {
                                        return dark ? v.colorBasic202020() : v.colorSecondaryFFDC60();
                                    });
    const QColor dim = configSwitch(
        [](const DesignConfigBasic& v) { return v.colorBasicD8D8D8(); },
        [](const DesignConfigClassic& v) { return v.colorDark808080(); },
        [dark](const DesignConfigModern& v) { return dark ? v.colorBasic202020() : v.colorDark583030(); });

    const Decimal discount = order.discountAmount;
    // Only a positive discount gets the dash prefix and the lit colours; zero or a negative
    // discount shows dim.
    const bool discounted = discount > Decimal(0);
    discountLabel_ = AppTranslates::orderSummaryDiscount.toUpperCaseIfDefault();
    discountValue_ = discount.toDouble();
    discountPrefix_ = discounted ? QStringLiteral("\u2014") : QString();
    // The decimal places come from the exact decimal and not from the double, which may not hold
    // it exactly.
    discountDecimals_ = ToolsMapperDecimal::decimalPlaces(discount);
    discountColor_ = discounted ? lit : dim;
    discountCurrencyColor_ = discounted ? textColor : dim;

    // The row shows what the total subtracts, so that the rows add up.
    const Decimal spent = pointsSpent(order.loyalty);
    pointsLabel_ = AppTranslates::orderSummaryPoints.toUpperCaseIfDefault();
    pointsText_ = ToolsMapperDecimal::roundPrice_optionalDot(spent);
    // The test uses the rounded value: 0.004 points round to 0.00 and show dim.
    pointsColor_ = spent > Decimal(0) ? lit : dim;

    // The same pointsSpent the points row shows, so the rows add up before the rule rounds the
    // total.
    const Decimal total = roundedTotal(order, rule);
    totalLabel_ = AppTranslates::orderSummaryTotal.toUpperCaseIfDefault();
    totalValue_ = total.toDouble();
    totalDecimals_ = ToolsMapperDecimal::decimalPlaces(total);

    Look look;
    look.labelStyle = VARIANT_STYLE(styleSmall14, styleSmall14, styleSmall14);
    look.textColor = textColor;
    look.sumColor =
        configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                     [](const DesignConfigClassic& v) { return v.colorBasicF8F8F8(); }, modernText);
    look.totalLabelStyle = VARIANT_STYLE(styleMedium20, styleMedium20, styleMedium20);
    look.totalStyle = VARIANT_STYLE(styleBasic60, styleBasic60, styleBasic60);
    look.totalColor = configSwitch([](const DesignConfigBasic& v) { return v.colorPlain000000(); },
                                   [](const DesignConfigClassic& v) { return v.colorSecondary625225(); },
                                   [dark](const DesignConfigModern& v) {
                                       return dark ? v.colorBasic202020() : v.colorSecondaryFFDC60();
                                   });
    setLook(look_, std::move(look));
    emit changed();
}
