#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QColor>

#include "views/order/widget_order_item.h"
#include "views/order/widget_order_item_price_width_controller.h"
#include "views/widgets/context_view_model.h"

// The order lines for the list: one entry per line, its rows as maps (kind, indent, size, name,
// quantity, amount, hasPrice, and on product and modifier rows quantityColor and amountColor).
class OrderLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order view")

public:
    enum Role { RowsRole = Qt::UserRole + 1, IsFirstRole, IsLastRole };

    explicit OrderLinesModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The colours of a row's quantity and amount: quantities and product amounts in the names' colour,
    // a modifier's amount by whether its cost is above 0.
    struct Colors {
        QColor name;
        QColor modifierAmount;
        QColor modifierAmountDim;
        bool operator==(const Colors&) const = default;
    };

    // Sets the lines, changing, inserting and removing only the entries that differ.
    void setLines(const QList<OrderItem>& items, const Colors& colors);
    const QList<QVariantList>& lines() const { return lines_; }

    static QString kindName(OrderRow::Kind kind);

private:
    void applyDifference(QList<QVariantList> next);
    QVariantList rowMaps(const QList<OrderRow>& rows) const;

    QList<QVariantList> lines_;
    // The rows each entry was made from and the colours they took: an unchanged line keeps its maps,
    // so neither the maps are made again nor compared field by field.
    QList<QList<OrderRow>> rowsOf_;
    Colors colors_;
};

// The right column: title bar with the order number and the service icons, the lines, the promotion
// block with the bonuses box.
class WidgetOrderModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showServiceIcons READ showServiceIcons WRITE setShowServiceIcons NOTIFY changed REQUIRED)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(OrderLinesModel* lines READ lines CONSTANT)
    Q_PROPERTY(WidgetOrderItemPriceWidthController* priceWidth READ priceWidth CONSTANT)
    Q_PROPERTY(QString modifiersTitle READ modifiersTitle NOTIFY changed)
    Q_PROPERTY(bool promotionBlockShown READ promotionBlockShown NOTIFY changed)
    Q_PROPERTY(QString promotionsHeading READ promotionsHeading NOTIFY changed)
    Q_PROPERTY(int promotionsCount READ promotionsCount NOTIFY changed)
    Q_PROPERTY(bool bonusesShown READ bonusesShown NOTIFY changed)
    Q_PROPERTY(QString bonusesHeading READ bonusesHeading NOTIFY changed)
    Q_PROPERTY(int bonusesPoints READ bonusesPoints NOTIFY changed)
    Q_PROPERTY(QString bonusesPrefix READ bonusesPrefix NOTIFY changed)

    Q_PROPERTY(QColor titleBarColor READ titleBarColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue titleStyle READ titleStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY lookChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue nameStyle READ nameStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor nameColor READ nameColor NOTIFY lookChanged)
    // Quantities, amounts and " ₽".
    Q_PROPERTY(TextStyleValue amountStyle READ amountStyle NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue headingStyle READ headingStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor headingColor READ headingColor NOTIFY lookChanged)
    Q_PROPERTY(QColor modifierDividerColor READ modifierDividerColor NOTIFY lookChanged)
    Q_PROPERTY(double modifierDividerThickness READ modifierDividerThickness NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue boxHeadingStyle READ boxHeadingStyle NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue boxNumberStyle READ boxNumberStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor promotionsBackground READ promotionsBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor promotionsText READ promotionsText NOTIFY lookChanged)
    Q_PROPERTY(QColor bonusesBackground READ bonusesBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor bonusesText READ bonusesText NOTIFY lookChanged)

public:
    explicit WidgetOrderModel(QObject* parent = nullptr);

    bool showServiceIcons() const { return showServiceIcons_; }
    void setShowServiceIcons(bool value);
    QString title() const { return title_; }
    OrderLinesModel* lines() const { return lines_; }
    WidgetOrderItemPriceWidthController* priceWidth() const { return priceWidth_; }
    QString modifiersTitle() const { return modifiersTitle_; }
    bool promotionBlockShown() const { return promotionBlockShown_; }
    QString promotionsHeading() const { return promotionsHeading_; }
    int promotionsCount() const { return promotionsCount_; }
    bool bonusesShown() const { return bonusesShown_; }
    QString bonusesHeading() const { return bonusesHeading_; }
    int bonusesPoints() const { return bonusesPoints_; }
    QString bonusesPrefix() const { return bonusesPrefix_; }

    QColor titleBarColor() const { return look_.titleBarColor; }
    TextStyleValue titleStyle() const { return look_.titleStyle; }
    QColor titleColor() const { return look_.titleColor; }
    QColor iconColor() const { return look_.iconColor; }
    TextStyleValue nameStyle() const { return look_.nameStyle; }
    QColor nameColor() const { return look_.nameColor; }
    TextStyleValue amountStyle() const { return look_.amountStyle; }
    TextStyleValue headingStyle() const { return look_.headingStyle; }
    QColor headingColor() const { return look_.headingColor; }
    QColor modifierDividerColor() const { return look_.modifierDividerColor; }
    double modifierDividerThickness() const { return look_.modifierDividerThickness; }
    TextStyleValue boxHeadingStyle() const { return look_.boxHeadingStyle; }
    TextStyleValue boxNumberStyle() const { return look_.boxNumberStyle; }
    QColor promotionsBackground() const { return look_.promotionsBackground; }
    QColor promotionsText() const { return look_.promotionsText; }
    QColor bonusesBackground() const { return look_.bonusesBackground; }
    QColor bonusesText() const { return look_.bonusesText; }

    // Cells the order lays out: product rows with a price and modifier rows with a quantity above 0.
    static int expectedCellCount(const Order& order);

signals:
    // A new order was handed over (not at the first build): the list shows its end.
    void scrollToEndRequested();

protected:
    void rebuild() override;

private:
    struct Look {
        QColor titleBarColor;
        TextStyleValue titleStyle;
        QColor titleColor;
        QColor iconColor;
        TextStyleValue nameStyle;
        QColor nameColor;
        TextStyleValue amountStyle;
        TextStyleValue headingStyle;
        QColor headingColor;
        QColor modifierDividerColor;
        double modifierDividerThickness = 1;
        TextStyleValue boxHeadingStyle;
        TextStyleValue boxNumberStyle;
        QColor promotionsBackground;
        QColor promotionsText;
        QColor bonusesBackground;
        QColor bonusesText;
        bool operator==(const Look&) const = default;
    };

    void build(bool handedOver);

    bool showServiceIcons_ = false;
    QString title_;
    OrderLinesModel* lines_;
    WidgetOrderItemPriceWidthController* priceWidth_;
    QString modifiersTitle_;
    bool promotionBlockShown_ = false;
    QString promotionsHeading_;
    int promotionsCount_ = 0;
    bool bonusesShown_ = false;
    QString bonusesHeading_;
    int bonusesPoints_ = 0;
    QString bonusesPrefix_;
    Look look_;
};
