/*
 * Declares the summary view model: labels, texts, values, decimal counts and colours for the sum,
 * discount, points and total rows, all refreshed together by rebuild. Fixed styles and colours sit
 * in a separate Look and notify through lookChanged, so bindings to them are not re-evaluated when
 * only the amounts change. The numbers are exposed as double values plus a decimal count, while
 * the rounding itself stays in the static decimal helpers.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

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

    Q_PROPERTY(TextStyleValue labelStyle READ labelStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY lookChanged)
    Q_PROPERTY(QColor sumColor READ sumColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue totalLabelStyle READ totalLabelStyle NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue totalStyle READ totalStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor totalColor READ totalColor NOTIFY lookChanged)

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

    // These read from look_ and notify on lookChanged, not on changed.
    TextStyleValue labelStyle() const { return look_.labelStyle; }
    QColor textColor() const { return look_.textColor; }
    QColor sumColor() const { return look_.sumColor; }
    TextStyleValue totalLabelStyle() const { return look_.totalLabelStyle; }
    TextStyleValue totalStyle() const { return look_.totalStyle; }
    QColor totalColor() const { return look_.totalColor; }

    // Points spent as the total subtracts them: written with two decimals, halves away from zero.
    static Decimal pointsSpent(const Loyalty& loyalty);
    // sum − discount − points spent, rounded to whole units by the rule (none: kept).
    static Decimal roundedTotal(const Order& order, RoundingRule rule);

protected:
    // Recomputes all fields from the current order and context; it emits changed even when the
    // values are equal.
    void rebuild() override;

private:
    // Fixed text styles and colours of the summary, kept apart from the amounts.
    struct Look {
        TextStyleValue labelStyle;
        QColor textColor;
        QColor sumColor;
        TextStyleValue totalLabelStyle;
        TextStyleValue totalStyle;
        QColor totalColor;
        // Memberwise equality lets two Looks be compared as a whole.
        bool operator==(const Look&) const = default;
    };

    QString sumLabel_;
    QString sumText_;
    QString discountLabel_;
    // The discount as a double for the counter; discountDecimals says how many places to show.
    double discountValue_ = 0;
    QString discountPrefix_;
    int discountDecimals_ = 0;
    QColor discountColor_;
    QColor discountCurrencyColor_;
    QString pointsLabel_;
    QString pointsText_;
    QColor pointsColor_;
    QString totalLabel_;
    // The rounded total as a double; totalDecimals gives the places to show, taken from the exact
    // decimal.
    double totalValue_ = 0;
    int totalDecimals_ = 0;
    Look look_;
};
