#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QColor>
#include <QVariantMap>

#include "views/order/widget_order_item.h"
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
    // Colours and text styles by name (see rebuild()); notified only when they differ, since every
    // laid-out row binds to them.
    Q_PROPERTY(QVariantMap look READ look NOTIFY lookChanged)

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
    QVariantMap look() const { return look_; }

    // Cells the order lays out: product rows with a price and modifier rows with a quantity above 0.
    static int expectedCellCount(const Order& order);

signals:
    void changed();
    void lookChanged();
    // A new order was handed over (not at the first build): the list shows its end.
    void scrollToEndRequested();

protected:
    void rebuild() override;

private:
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
    QVariantMap look_;
};
