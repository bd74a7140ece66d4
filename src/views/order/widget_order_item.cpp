/*
 * Turns one order line into the flat list of OrderRow entries that the list draws: product rows,
 * modifier headings, modifiers, gaps and dividers, with indents and sizes in reference units. rows
 * builds the list, and priceCellCount counts the price cells those same rows lay out, so the two
 * must change together. Helpers strip bracketed parts from names, hide a quantity of exactly 1 and
 * put "+ " before positive modifier costs.
 */
#include "views/order/widget_order_item.h"

#include <QRegularExpression>

#include "app/libs/extensions/upper_case_extension.h"
#include "app/tools/tools_mapper_decimal.h"

namespace WidgetOrderItem {
namespace {
using Kind = OrderRow::Kind;

OrderRow gap(double size, double indent = 0) {
    OrderRow row;
    row.kind = Kind::Gap;
    row.size = size;
    row.indent = indent;
    return row;
}

OrderRow divider(double indent) {
    OrderRow row;
    row.kind = Kind::Divider;
    row.indent = indent;
    return row;
}

OrderRow productRow(const ProductItem& product, bool nameOnly, bool isFirst, double indent) {
    OrderRow row;
    row.kind = Kind::Product;
    row.indent = indent;
    // The line's first row gets no top padding; every later product row gets 12.
    row.size = isFirst ? 0 : 12;
    row.name = productName(product.name);
    // A name-only row has no quantity, amount or price cell.
    if (!nameOnly) {
        row.quantity = quantityText(product.quantity);
        row.amount = ToolsMapperDecimal::roundPrice_optionalDot(product.cost);
        row.hasPrice = true;
    }
    return row;
}

void appendModifierBlock(QList<OrderRow>& rows, const QList<ModifierItem>& modifiers, double indent) {
    // Each block sits 20 further in: gap 10, heading, gap 15, then the modifiers with gap 12
    // between each pair.
    const double inner = indent + 20;
    rows << gap(10, inner);
    OrderRow heading;
    heading.kind = Kind::ModifierHeading;
    heading.indent = inner;
    rows << heading;
    rows << gap(15, inner);
    for (qsizetype i = 0; i < modifiers.size(); ++i) {
        if (i > 0) rows << gap(12, inner);
        const ModifierItem& modifier = modifiers.at(i);
        OrderRow row;
        row.kind = Kind::Modifier;
        row.indent = inner;
        row.name = UpperCaseExtension::toUpperCaseIfDefault(modifier.name);
        // A modifier with a quantity of 0 or below shows its name only and is not counted by
        // pricedModifiers.
        if (modifier.quantity > Decimal(0)) {
            row.quantity = ToolsMapperDecimal::roundPrice_optionalDot(modifier.quantity);
            row.amount = modifierAmountText(modifier.cost);
            row.hasPrice = true;
            row.costPositive = modifier.cost > Decimal(0);
        }
        rows << row;
    }
}

int pricedModifiers(const QList<ModifierItem>& modifiers) {
    return static_cast<int>(std::count_if(modifiers.begin(), modifiers.end(),
                                          [](const ModifierItem& m) { return m.quantity > Decimal(0); }));
}
}  // namespace

bool isSplit(const OrderItem& item) {
    // A second half that is set but empty counts as not split.
    return item.secondary && !item.secondary->isEmpty();
}

QString productName(const QString& name) {
    // Removes each bracketed part with the blanks around it: "Soup [hot]" gives "Soup".
    static const QRegularExpression brackets(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
    QString stripped = name;
    stripped.replace(brackets, QString());
    return UpperCaseExtension::toUpperCaseIfDefault(stripped.trimmed());
}

QString quantityText(const Decimal& quantity) {
    // 1 gives an empty text; 2 gives the price text of 2.
    return quantity == Decimal(1) ? QString() : ToolsMapperDecimal::roundPrice_optionalDot(quantity);
}

QString modifierAmountText(const Decimal& cost) {
    const QString text = ToolsMapperDecimal::roundPrice_optionalDot(cost);
    return cost > Decimal(0) ? QStringLiteral("+ ") + text : text;
}

QList<ModifierItem> lineModifiers(const OrderItem& item) {
    QList<ModifierItem> modifiers = item.modifiers;
    // A split line lists only its own modifiers at the top, because the primary's go under the
    // primary's own row.
    if (!isSplit(item)) modifiers << item.primary.modifiers;
    return modifiers;
}

QList<OrderRow> rows(const OrderItem& item, bool isFirst, bool isLast) {
    const bool split = isSplit(item);
    const QList<ModifierItem> modifiers = lineModifiers(item);
    QList<OrderRow> result;
    // A split line opens with the primary's name only. Each half then follows, set 20 in between
    // dividers with its price. isFirst also reaches the halves, so in a first line they get
    // padding 0.
    result << productRow(item.primary, split, isFirst, 0);
    if (!modifiers.isEmpty()) appendModifierBlock(result, modifiers, 0);
    if (split) {
        const double indent = 20;
        result << gap(20, indent) << divider(indent) << gap(20, indent);
        result << productRow(item.primary, false, isFirst, indent);
        if (!item.primary.modifiers.isEmpty()) appendModifierBlock(result, item.primary.modifiers, indent);
        result << gap(20, indent) << divider(indent) << gap(20, indent);
        result << productRow(*item.secondary, false, isFirst, indent);
        if (!item.secondary->modifiers.isEmpty())
            appendModifierBlock(result, item.secondary->modifiers, indent);
    }
    // The gap after a line is 12, or 17 when it had modifiers; the last line gets none.
    if (!isLast) result << gap(modifiers.isEmpty() ? 12 : 17);
    return result;
}

int priceCellCount(const OrderItem& item) {
    // Not split: 1 product plus priced modifiers. Split: the two priced halves, since the opening
    // row has no price, plus the priced modifiers of all three lists. One priced line modifier,
    // none on the primary and 2 on the secondary give 2+1+0+2=5.
    if (!isSplit(item)) return 1 + pricedModifiers(lineModifiers(item));
    return 2 + pricedModifiers(item.modifiers) + pricedModifiers(item.primary.modifiers) +
           pricedModifiers(item.secondary->modifiers);
}
}  // namespace WidgetOrderItem
