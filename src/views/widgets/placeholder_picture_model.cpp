/*
 * Answers each picture output by recomputing the placeholder source from the current kind and
 * design on every read. Nothing is cached, so `read()` only emits `sourceChanged` for bindings to
 * ask again. The kind, radius and corner setters emit both signals, since `kindChanged` is those
 * properties' notify and the rounded address depends on all of them.
 */
#include "views/widgets/placeholder_picture_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "views/promo/promo_items.h"
#include "views/widgets/rounded_image_provider.h"

struct PlaceholderPictureModel::Source : PromoItems::PlaceholderSource {};

PlaceholderPictureModel::PlaceholderPictureModel(QObject* parent) : DesignedViewModel(parent) {}

void PlaceholderPictureModel::setKind(const QString& kind) {
    if (kind == kind_) return;
    kind_ = kind;
    emit kindChanged();
    emit sourceChanged();
}

PlaceholderPictureModel::Source PlaceholderPictureModel::current() const {
    const DesignConfig& config = di.get<ServiceZarvinDesign>()->designConfig();
    // Any kind other than "dish" is treated as a promotion.
    if (kind_ == QLatin1String("dish")) {
        return {PromoItems::placeholderSource(config.dishPlaceholder,
                                              QStringLiteral("assets/images/dish_stub.svg"))};
    }
    return {PromoItems::placeholderSource(config.promotionBannerPlaceholder, designedAsset())};
}

void PlaceholderPictureModel::setRadius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit kindChanged();
    emit sourceChanged();
}

void PlaceholderPictureModel::setTopCornersOnly(bool value) {
    if (value == topOnly_) return;
    topOnly_ = value;
    emit kindChanged();
    emit sourceChanged();
}

QUrl PlaceholderPictureModel::roundedSource() const {
    const Source source = current();
    // The built-in dish picture keeps its proportions; the others cover their box.
    const QString fit = kind_ == QLatin1String("dish") && !source.fromDesign ? QStringLiteral("width")
                        : kind_ == QLatin1String("dish")                     ? QStringLiteral("cover")
                                                                             : QStringLiteral("bottom");
    return RoundedImageProvider::sourceFor(source.url, radius_, fit, topOnly_);
}

QUrl PlaceholderPictureModel::source() const {
    return current().url;
}

bool PlaceholderPictureModel::isSvg() const {
    return current().isSvg;
}

bool PlaceholderPictureModel::fromNetwork() const {
    return current().fromNetwork;
}

bool PlaceholderPictureModel::coversBox() const {
    // True exactly when the picture comes from the design, whatever the kind.
    return current().fromDesign;
}
