/*
 * Builds the data of the order column for a QML view. OrderLinesModel turns each order item into a
 * list of row maps, and WidgetOrderModel fills the title, the promotion and bonus fields and a set
 * of per-variant colours and styles from the current order. Each build first prepares the
 * price-width controller for the new order, resetting it when an order was handed over. It then
 * passes the items and colours to setLines, which reuses the maps of unchanged lines and tells the
 * view only the range that differs. The controller's changed signal becomes the model's changed
 * only once the controller is completed.
 */
#include "views/order/widget_order_model.h"

#include "app/app_translates.h"
#include "app/models/promotion_visibility.h"

// The list is flat: a valid parent, meaning a child level, has no rows.
int OrderLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

// isFirst and isLast are computed from the position and not stored, so applyDifference must signal
// them again whenever the count changes.
QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    switch (role) {
        case RowsRole:
            return lines_.at(index.row());
        case IsFirstRole:
            return index.row() == 0;
        case IsLastRole:
            return index.row() == lines_.size() - 1;
        default:
            return {};
    }
}

QHash<int, QByteArray> OrderLinesModel::roleNames() const {
    return {{RowsRole, "rows"}, {IsFirstRole, "isFirst"}, {IsLastRole, "isLast"}};
}

// These strings are the kind values the row maps carry; a value outside the enum gives an empty
// string.
QString OrderLinesModel::kindName(OrderRow::Kind kind) {
    switch (kind) {
        case OrderRow::Kind::Product:
            return QStringLiteral("product");
        case OrderRow::Kind::ModifierHeading:
            return QStringLiteral("heading");
        case OrderRow::Kind::Modifier:
            return QStringLiteral("modifier");
        case OrderRow::Kind::Gap:
            return QStringLiteral("gap");
        case OrderRow::Kind::Divider:
            return QStringLiteral("divider");
    }
    return {};
}

// Builds one map per row. Heading, gap and divider rows get no colour keys at all, so their maps
// lack quantityColor and amountColor.
QVariantList OrderLinesModel::rowMaps(const QList<OrderRow>& rows) const {
    QVariantList maps;
    maps.reserve(rows.size());
    for (const OrderRow& row : rows) {
        QVariantMap map{
            {QStringLiteral("kind"), kindName(row.kind)}, {QStringLiteral("indent"), row.indent},
            {QStringLiteral("size"), row.size},           {QStringLiteral("name"), row.name},
            {QStringLiteral("quantity"), row.quantity},   {QStringLiteral("amount"), row.amount},
            {QStringLiteral("hasPrice"), row.hasPrice},
        };
        if (row.kind == OrderRow::Kind::Product || row.kind == OrderRow::Kind::Modifier) {
            map.insert(QStringLiteral("quantityColor"), colors_.name);
            // A product amount uses the names' colour; a modifier amount is bright when its cost
            // is above 0 and dim otherwise.
            map.insert(QStringLiteral("amountColor"), row.kind != OrderRow::Kind::Modifier ? colors_.name
                                                      : row.costPositive ? colors_.modifierAmount
                                                                         : colors_.modifierAmountDim);
        }
        maps << map;
    }
    return maps;
}

void OrderLinesModel::setLines(const QList<OrderItem>& items, const Colors& colors) {
    // This comparison must happen before colors_ is overwritten. Kept maps embed the old colours,
    // so reuse is allowed only when the colours are unchanged.
    const bool sameColours = colors == colors_;
    colors_ = colors;
    const qsizetype oldCount = lines_.size();
    const qsizetype newCount = items.size();
    QList<QList<OrderRow>> nextRows;
    nextRows.reserve(newCount);
    QList<QVariantList> next;
    next.reserve(newCount);
    for (qsizetype i = 0; i < newCount; ++i) {
        QList<OrderRow> rows = WidgetOrderItem::rows(items.at(i), i == 0, i == newCount - 1);
        // The same line at the same place, or at the same place from the end (lines added or removed
        // before it), keeps its maps.
        const QVariantList* kept = nullptr;
        if (sameColours) {
            for (const qsizetype old : {i, i - newCount + oldCount}) {
                if (old >= 0 && old < oldCount && rowsOf_.at(old) == rows) {
                    kept = &lines_.at(old);
                    break;
                }
            }
        }
        // A kept entry is equal to the old one, so applyDifference counts it in the common head or
        // tail and its delegate stays.
        next << (kept ? *kept : rowMaps(rows));
        nextRows.push_back(std::move(rows));
    }
    applyDifference(std::move(next));
    // rowsOf_ is replaced only after the loop, because the loop still looks up old positions in
    // it.
    rowsOf_ = std::move(nextRows);
}

// Example: old [A,B,C,D] and new [A,X,Y,Z,D] give head 1 and tail 1, so oldMiddle is 2 and
// newMiddle is 3. Rows 1 and 2 become X and Y in place, and Z is inserted at row 3.
void OrderLinesModel::applyDifference(QList<QVariantList> next) {
    // A new context mostly repeats the order: only the lines between the common start and the common
    // end change, so the list keeps the delegates of the others.
    const qsizetype oldCount = lines_.size();
    const qsizetype newCount = next.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && lines_.at(head) == next.at(head)) ++head;
    qsizetype tail = 0;
    // Tail is bounded by the counts minus head so the head and tail never overlap. Example: old
    // [A,A] and new [A] give head 1, which leaves tail at 0.
    while (tail < oldCount - head && tail < newCount - head &&
           lines_.at(oldCount - 1 - tail) == next.at(newCount - 1 - tail))
        ++tail;
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    const qsizetype replaced = std::min(oldMiddle, newMiddle);

    // Overlapping middle rows are replaced in place, which is one dataChanged instead of a remove
    // and an insert.
    for (qsizetype i = head; i < head + replaced; ++i) lines_[i] = next.at(i);
    if (replaced > 0)
        emit dataChanged(index(static_cast<int>(head)), index(static_cast<int>(head + replaced - 1)),
                         {RowsRole});
    if (newMiddle > oldMiddle) {
        const qsizetype first = head + replaced;
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(head + newMiddle - 1));
        // Inside the middle, the index in next equals the target index, because the head before it
        // is identical in both lists.
        for (qsizetype i = first; i < head + newMiddle; ++i) lines_.insert(i, next.at(i));
        endInsertRows();
    } else if (oldMiddle > newMiddle) {
        const qsizetype first = head + replaced;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(head + oldMiddle - 1));
        // The surplus old rows are removed from the end of the middle, after the rows already
        // replaced.
        lines_.remove(first, oldMiddle - newMiddle);
        endRemoveRows();
    }
    // The first and last marks move with the count.
    if (oldCount != newCount && newCount > 0) {
        // Rows 0 and 1 cover a front insert or removal, where the old first row moves. The last
        // two cover an append or a trailing removal, for example when the old last row at index 2
        // stops being last once a fourth row is added. Indices outside a short list are skipped.
        for (qsizetype i : {qsizetype(0), qsizetype(1), newCount - 2, newCount - 1}) {
            if (i < 0 || i >= newCount) continue;
            emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)),
                             {IsFirstRole, IsLastRole});
        }
    }
}

// Both child objects are parented to this model. Changes from the price-width controller reach the
// view as changed only once it is completed, so partial measurements emit nothing.
WidgetOrderModel::WidgetOrderModel(QObject* parent)
    : ContextViewModel(parent),
      lines_(new OrderLinesModel(this)),
      priceWidth_(new WidgetOrderItemPriceWidthController(this)) {
    connect(priceWidth_, &WidgetOrderItemPriceWidthController::changed, this, [this] {
        if (priceWidth_->completed()) emit changed();
    });
}

// Before the first build the flag is only stored. Afterwards a rebuild runs as a handover, which
// resets the price widths and asks to scroll to the end.
void WidgetOrderModel::setShowServiceIcons(bool value) {
    if (value == showServiceIcons_) return;
    showServiceIcons_ = value;
    // The home screen hands a new order view when the flag changes.
    if (isBuilt()) build(true);
}

// title_ stays null until build assigns it, so the first build neither resets the price widths nor
// asks to scroll.
void WidgetOrderModel::rebuild() {
    build(isBuilt() && !title_.isNull());
}

// Adds up each item's price cells; an empty order gives 0.
int WidgetOrderModel::expectedCellCount(const Order& order) {
    int count = 0;
    for (const OrderItem& item : order.orderItems) count += WidgetOrderItem::priceCellCount(item);
    return count;
}

void WidgetOrderModel::build(bool handedOver) {
    // order is a reference through heldOrder, which must stay in scope for every use of order
    // below.
    const auto heldOrder = currentOrder();
    const Order& order = *heldOrder;
    if (handedOver) priceWidth_->reset();
    // The count is set after any reset, so the new order's measuring round expects exactly its own
    // cells.
    priceWidth_->setExpectedCellCount(expectedCellCount(order));

    title_ = AppTranslates::orderTitle.toUpperCaseIfDefault();
    // The number, when present, follows the title after one space.
    if (order.number) title_ += QStringLiteral(" ") + *order.number;
    modifiersTitle_ = AppTranslates::orderModifiersTitle.toUpperCaseIfDefault();

    Look look;
    look.nameColor = VARIANT_VALUE(color101010, colorBasicF8F8F8, colorBasic202020);
    // Classic's bright gold is made for its dark order; in the light theme the order is light, and the
    // amounts take that theme's darker gold, the general colour.
    const bool light = isLight();
    const QColor modifierAmount =
        configSwitch([](const DesignConfigBasic& v) { return v.colorDark606060(); },
                     [light](const DesignConfigClassic& v) {
                         return light ? v.colorGeneralD1B155() : v.colorTertiaryF4B500();
                     },
                     [](const DesignConfigModern& v) { return v.colorTertiaryFFEEB1(); });
    // These are the colours setLines compares with the previous ones; when they match, unchanged
    // lines keep their maps.
    lines_->setLines(order.orderItems, {look.nameColor, modifierAmount,
                                        VARIANT_VALUE(colorDark606060, colorDark808080, colorDark583030)});

    const Loyalty& loyalty = order.loyalty;
    promotionBlockShown_ = loyalty.loyaltyEnabled;
    promotionsHeading_ = AppTranslates::orderPromotions.toUpperCaseIfDefault();
    promotionsCount_ = static_cast<int>(visiblePromotionsApplied(loyalty));
    bonusesShown_ = loyalty.loyaltyEnabled && loyalty.bonusEarnEnabled;
    bonusesHeading_ = order.client ? AppTranslates::orderFutureBonuses.toUpperCaseIfDefault()
                                   : AppTranslates::orderFutureBonusesAnonym.toUpperCaseIfDefault();
    bonusesPoints_ = static_cast<int>(loyalty.orderPointsEarned);
    // Points below 1 get no "+ " prefix.
    bonusesPrefix_ = loyalty.orderPointsEarned >= 1 ? QStringLiteral("+ ") : QString();

    const auto& design = di.get<ServiceZarvinDesign>()->designConfig();
    const std::optional<QColor> buttonText = design.buttonSecondaryTextColor;
    const bool promotionsLit = promotionsCount_ > 0;
    // The box lights at any positive amount, so 0.5 points light it while the prefix above stays
    // empty.
    const bool bonusesLit = loyalty.orderPointsEarned > 0;
    look.promotionsBackground = promotionsLit
                                    ? VARIANT_VALUE(colorGeneralFF1E1E, colorGeneralD1B155, colorPlain000000)
                                    : VARIANT_VALUE(colorBasicD8D8D8, colorSuperDark303030, colorDark583030);
    look.promotionsText = promotionsLit ? VARIANT_VALUE(color101010, colorBasic080808, colorBasicF0F0F0)
                                        : VARIANT_VALUE(colorBasicF8F8F8, colorBasicF8F8F8, colorBasic202020);
    look.bonusesBackground =
        bonusesLit ? VARIANT_VALUE(colorSecondaryFEC001, colorGeneralD1B155, colorSecondaryFFDC60)
                   : VARIANT_VALUE(colorBasicD8D8D8, colorSuperDark303030, colorDark583030);
    // Modern has no colour of its own for a lit box: the dark text of the variant stands out on it.
    look.bonusesText =
        bonusesLit ? buttonText.value_or(VARIANT_VALUE(color101010, colorDark808080, colorBasic202020))
                   : VARIANT_VALUE(colorPlainFFFFFF, colorPlain000000, colorPlain000000);

    look.titleBarColor = VARIANT_VALUE(colorGeneralFF1E1E, colorGeneralD1B155, colorGeneralFF6060);
    look.titleStyle = VARIANT_STYLE(styleName40, styleName50, styleName42);
    look.titleColor = VARIANT_VALUE(color101010, colorBasic080808, colorBasic202020);
    look.iconColor = VARIANT_VALUE(colorBasicF8F8F8, colorBasicF8F8F8, colorBasicF0F0F0);
    look.nameStyle = VARIANT_STYLE(styleSmall14, styleSmall14, styleSmall14);
    // Modifier amounts take the same styles as the product amounts in every variant.
    look.amountStyle = VARIANT_STYLE(styleGSmall2, styleSmall14, styleSmall14);
    look.headingStyle = VARIANT_STYLE(styleGSmall2, styleSmall12, styleSmall12);
    look.headingColor = VARIANT_VALUE(colorDark606060, colorDark808080, colorBasic202020);
    look.modifierDividerColor = VARIANT_VALUE(colorBasicD8D8D8, colorSecondary625225, colorBasic202020);
    look.modifierDividerThickness = configSwitch([](const DesignConfigBasic&) { return 1.0; },
                                                 [](const DesignConfigClassic&) { return 1.5; },
                                                 [](const DesignConfigModern&) { return 1.0; });
    look.boxHeadingStyle = VARIANT_STYLE(styleSmall14, styleSmall14, styleSmall14);
    look.boxNumberStyle = VARIANT_STYLE(styleBasic60, styleTitle70, styleBasic60);
    setLook(look_, std::move(look));
    emit changed();
    // Emitted last, after every property and the lines hold the new order.
    if (handedOver) emit scrollToEndRequested();
}
