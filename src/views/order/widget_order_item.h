#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "app/models/app_context.h"

// One row of an order line as the list draws it. Sizes are reference units: `indent` by width, a
// gap's `size` and a product row's `size` (its top padding) by height.
struct OrderRow {
    enum class Kind { Product, ModifierHeading, Modifier, Gap, Divider };
    Kind kind = Kind::Gap;
    double indent = 0;
    double size = 0;
    QString name;
    QString quantity;
    QString amount;
    bool hasPrice = false;
    bool costPositive = false;  // a modifier row's amount is highlighted

    bool operator==(const OrderRow&) const = default;
};

// The rows of one order line: split halves, modifier blocks, bracket-stripped names, quantities and
// price cells.
namespace WidgetOrderItem {
// The second half is set and shows something.
bool isSplit(const OrderItem& item);
// Every bracketed part goes with the blanks around it, then the ends are trimmed and, while the
// capitals setting is on, the name is upper-cased.
QString productName(const QString& name);
// Nothing for exactly 1, else the quantity's price text.
QString quantityText(const Decimal& quantity);
// "+ 30" for a cost above 0, the cost's text otherwise.
QString modifierAmountText(const Decimal& cost);
// The modifiers listed under the first row: the line's own, and the primary's when not split.
QList<ModifierItem> lineModifiers(const OrderItem& item);
QList<OrderRow> rows(const OrderItem& item, bool isFirst, bool isLast);
// Price cells the line lays out: product rows with a price and modifier rows with a quantity above 0.
int priceCellCount(const OrderItem& item);
}  // namespace WidgetOrderItem
