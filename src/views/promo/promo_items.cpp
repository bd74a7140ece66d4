/*
 * Converts promotions and recommendations to and from the QVariantMaps that QML carries, using one
 * set of keys for both directions. It also answers three questions about addresses and design
 * values: whether an address is a fetchable http(s) one, how round the promo corners are, and
 * where a placeholder picture comes from. Readers accept incomplete maps: absent strings come back
 * empty, and absent or unreadable amounts come back as a default Decimal. The list helpers map one
 * element at a time and keep the order.
 */
#include "views/promo/promo_items.h"

#include "app/libs/extensions/link_tools.h"
#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace PromoItems {
namespace {
const QString kName = QStringLiteral("name");
const QString kTags = QStringLiteral("tags");
const QString kImageUrl = QStringLiteral("imageUrl");
const QString kPrice = QStringLiteral("price");
const QString kWeight = QStringLiteral("weight");
const QString kWeightType = QStringLiteral("weightType");

// Amounts travel as decimal texts. An empty text, or one that Decimal::parse rejects with an
// exception, yields a default Decimal instead of failing the whole record.
Decimal decimalOf(const QVariant& value) {
    const QString text = value.toString();
    if (text.isEmpty()) return Decimal();
    try {
        return Decimal::parse(text);
    } catch (const std::exception&) {
        return Decimal();
    }
}
}  // namespace

QVariantMap toVariant(const Promotion& promotion) {
    return {{kName, promotion.name}, {kTags, promotion.tags}, {kImageUrl, promotion.imageUrl}};
}

Promotion promotionOf(const QVariant& value) {
    const QVariantMap map = value.toMap();
    Promotion promotion;
    promotion.name = map.value(kName).toString();
    promotion.tags = map.value(kTags).toStringList();
    promotion.imageUrl = map.value(kImageUrl).toString();
    return promotion;
}

QVariantList toVariantList(const QList<Promotion>& promotions) {
    QVariantList out;
    for (const auto& promotion : promotions) out.push_back(toVariant(promotion));
    return out;
}

QList<Promotion> promotionsOf(const QVariantList& values) {
    QList<Promotion> out;
    for (const auto& value : values) out.push_back(promotionOf(value));
    return out;
}

// Price and weight are written with toString, and recommendationOf reads them back through
// decimalOf.
QVariantMap toVariant(const Recommendation& recommendation) {
    return {{kName, recommendation.name},
            {kTags, recommendation.tags},
            {kImageUrl, recommendation.imageUrl},
            {kPrice, recommendation.price.toString()},
            {kWeight, recommendation.weight.toString()},
            {kWeightType, recommendation.weightType}};
}

Recommendation recommendationOf(const QVariant& value) {
    const QVariantMap map = value.toMap();
    Recommendation recommendation;
    recommendation.name = map.value(kName).toString();
    recommendation.tags = map.value(kTags).toStringList();
    recommendation.imageUrl = map.value(kImageUrl).toString();
    recommendation.price = decimalOf(map.value(kPrice));
    recommendation.weight = decimalOf(map.value(kWeight));
    recommendation.weightType = map.value(kWeightType).toString();
    return recommendation;
}

QVariantList toVariantList(const QList<Recommendation>& recommendations) {
    QVariantList out;
    for (const auto& recommendation : recommendations) out.push_back(toVariant(recommendation));
    return out;
}

QList<Recommendation> recommendationsOf(const QVariantList& values) {
    QList<Recommendation> out;
    for (const auto& value : values) out.push_back(recommendationOf(value));
    return out;
}

bool isNetworkAddress(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The modern variant has square corners. Every other variant takes the design's roundedCard, or 16
// when it is unset, through NumExtensions::f.
double promoCornerRadius() {
    if (isModern()) return 0;
    return NumExtensions::f(di.get<ServiceZarvinDesign>()->designConfig().roundedCard.value_or(16));
}

// There are three outcomes. With no design value, the built-in asset under qrc:/ is used. With a
// design value and a debug host, the picture comes from that host. Otherwise only the value's last
// path segment is looked up among the bundled assets.
PlaceholderSource placeholderSource(const std::optional<QString>& designValue, const QString& builtInAsset) {
    PlaceholderSource source;
    if (!designValue) {
        source.url = QUrl(QStringLiteral("qrc:/") + builtInAsset);
        // The SVG flag follows the file suffix in any letter case, e.g. "dish.SVG" counts as SVG.
        source.isSvg = builtInAsset.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
        return source;
    }
    const QString& value = *designValue;
    source.fromDesign = true;
    source.isSvg = value.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    // A host is read only when the build config enables the debug URL; an empty host falls through
    // to the bundled assets.
    const QString host =
        ServiceZarvinBuildConfig::useDebugUrl ? QUrl(ServiceZarvinBuildConfig::debugUrl()).host() : QString();
    if (!host.isEmpty()) {
        // The design value and an https base built from the host go to
        // LinkTools::useGlobalLinkIfNeed, and the result is marked as coming from the network.
        source.url = QUrl(LinkTools::useGlobalLinkIfNeed(value, QStringLiteral("https://") + host));
        source.fromNetwork = true;
        return source;
    }
    // Example: "images/promo/banner.png" becomes qrc:/assets/images/banner.png. A value without
    // '/' is used whole.
    source.url = QUrl(QStringLiteral("qrc:/assets/images/") + value.section(QLatin1Char('/'), -1));
    return source;
}
}  // namespace PromoItems
