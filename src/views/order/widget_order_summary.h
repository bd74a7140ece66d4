#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QVariantMap>

#include "views/widgets/context_view_model.h"

// The order's sums: the sum of the lines, the discount, the points spent and the total rounded by the
// context's rule. Amounts are exact decimals; the counters get them as real numbers.
class WidgetOrderSummaryModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sumLabel READ sumLabel NOTIFY changed)
    Q_PROPERTY(QString sumText READ sumText NOTIFY changed)
    Q_PROPERTY(QString discountLabel READ discountLabel NOTIFY changed)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY changed)
    Q_PROPERTY(QString discountPrefix READ discountPrefix NOTIFY changed)
    Q_PROPERTY(int discountDecimals READ discountDecimals NOTIFY changed)
    Q_PROPERTY(QColor discountColor READ discountColor NOTIFY changed)
    Q_PROPERTY(QColor discountCurrencyColor READ discountCurrencyColor NOTIFY changed)
    Q_PROPERTY(QString pointsLabel READ pointsLabel NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(QColor pointsColor READ pointsColor NOTIFY changed)
    Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
    Q_PROPERTY(double totalValue READ totalValue NOTIFY changed)
    Q_PROPERTY(int totalDecimals READ totalDecimals NOTIFY changed)
    Q_PROPERTY(QVariantMap look READ look NOTIFY lookChanged)

public:
    explicit WidgetOrderSummaryModel(QObject* parent = nullptr) : ContextViewModel(parent) {}

    QString sumLabel() const { return sumLabel_; }
    QString sumText() const { return sumText_; }
    QString discountLabel() const { return discountLabel_; }
    double discountValue() const { return discountValue_; }
    QString discountPrefix() const { return discountPrefix_; }
    int discountDecimals() const { return discountDecimals_; }
    QColor discountColor() const { return discountColor_; }
    QColor discountCurrencyColor() const { return discountCurrencyColor_; }
    QString pointsLabel() const { return pointsLabel_; }
    QString pointsText() const { return pointsText_; }
    QColor pointsColor() const { return pointsColor_; }
    QString totalLabel() const { return totalLabel_; }
    double totalValue() const { return totalValue_; }
    int totalDecimals() const { return totalDecimals_; }
    QVariantMap look() const { return look_; }

    // Points spent as the total subtracts them: written with two decimals, halves away from zero.
    static Decimal pointsSpent(const Loyalty& loyalty);
    // sum − discount − points spent, rounded to whole units by the rule (none: kept).
    static Decimal roundedTotal(const Order& order, RoundingRule rule);

signals:
    void changed();
    void lookChanged();

protected:
    void rebuild() override;

private:
    QString sumLabel_;
    QString sumText_;
    QString discountLabel_;
    double discountValue_ = 0;
    QString discountPrefix_;
    int discountDecimals_ = 0;
    QColor discountColor_;
    QColor discountCurrencyColor_;
    QString pointsLabel_;
    QString pointsText_;
    QColor pointsColor_;
    QString totalLabel_;
    double totalValue_ = 0;
    int totalDecimals_ = 0;
    QVariantMap look_;
};
