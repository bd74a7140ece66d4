#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "app/models/app_context.h"

// The records of the promotion pager as QML carries them, and the cutting of the dishes into pages.
namespace PromoItems {
// {name, tags, imageUrl}.
QVariantMap toVariant(const Promotion& promotion);
Promotion promotionOf(const QVariant& value);
QVariantList toVariantList(const QList<Promotion>& promotions);
QList<Promotion> promotionsOf(const QVariantList& values);
// {name, tags, imageUrl, price, weight, weightType}; amounts as exact decimal texts.
QVariantMap toVariant(const Recommendation& recommendation);
Recommendation recommendationOf(const QVariant& value);
QVariantList toVariantList(const QList<Recommendation>& recommendations);
QList<Recommendation> recommendationsOf(const QVariantList& values);

// Consecutive runs of `size`; the last holds the rest.
template <class T>
QList<QList<T>> chunked(const QList<T>& items, qsizetype size) {
    QList<QList<T>> out;
    for (qsizetype i = 0; i < items.size(); i += size) out.push_back(items.mid(i, size));
    return out;
}

// Only http(s) addresses are fetched; anything else shows the placeholder.
bool isNetworkAddress(const QString& address);

// The pager's and its promotion cards' corners: none in the modern variant, else "rounded_card" (16
// when absent) times the font factor.
double promoCornerRadius();

// Where a placeholder picture comes from: the design's value (`dish_placeholder`,
// `promotion_banner_placeholder`) from the debug host or the assets, else the built-in asset.
struct PlaceholderSource {
    QUrl url;
    bool isSvg = false;
    bool fromNetwork = false;
    bool fromDesign = false;  // the design's picture covers its box; the built-in one keeps its form
};
PlaceholderSource placeholderSource(const std::optional<QString>& designValue, const QString& builtInAsset);
}  // namespace PromoItems
