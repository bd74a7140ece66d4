/*
 * Keeps the promotion pager's input lists as QVariantLists, turns them into page items, preloads
 * their pictures and supplies design-dependent frame sizes. The setters and setLists feed rebuild,
 * which does nothing until componentComplete marks the model complete. Each effective rebuild
 * emits itemsChanged and preloads covers. The first build that has items places the pager ten
 * rounds in. Later changes of the item count move to the matching page and announce it through
 * jumpRequested.
 */
#include "views/promo/widget_promo_bar_model.h"

#include <cmath>

#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "platform/image_cache.h"
#include "views/promo/promo_items.h"
#include "views/widgets/rounded_image_provider.h"

WidgetPromoBarModel::WidgetPromoBarModel(QObject* parent) : DesignedViewModel(parent) {
    pager_.setAdvancesSingleItem(false);
}

WidgetPromoBarModel::~WidgetPromoBarModel() {
    pager_.stopAutoScroll();
}

// The frame properties are re-read through layoutChanged, and the covers are preloaded again.
void WidgetPromoBarModel::read() {
    emit layoutChanged();
    preloadCovers();
}

void WidgetPromoBarModel::setPromotions(const QVariantList& promotions) {
    // Equal lists return early, so rebinding the same value neither notifies nor rebuilds.
    if (promotions == promotions_) return;
    promotions_ = promotions;
    emit promotionsChanged();
    rebuild();
}

void WidgetPromoBarModel::setRecommendations(const QVariantList& recommendations) {
    if (recommendations == recommendations_) return;
    recommendations_ = recommendations;
    emit recommendationsChanged();
    rebuild();
}

void WidgetPromoBarModel::setLists(const QList<Promotion>& promotions,
                                   const QList<Recommendation>& recommendations) {
    // Completion is switched off while both setters run, so their own rebuild calls return early.
    // It is then restored for one rebuild with both new lists. Before componentComplete the saved
    // flag is false, so that rebuild returns early too.
    const bool complete = complete_;
    complete_ = false;
    setPromotions(PromoItems::toVariantList(promotions));
    setRecommendations(PromoItems::toVariantList(recommendations));
    complete_ = complete;
    rebuild();
}

void WidgetPromoBarModel::componentComplete() {
    // Completion is what lets rebuild run, so the first real build happens here with the lists QML
    // has already set.
    RoundedImageProvider::install(this);
    complete_ = true;
    rebuild();
}

void WidgetPromoBarModel::rebuild() {
    if (!complete_) return;
    const auto promotions = PromoItems::promotionsOf(promotions_);
    const auto recommendations = PromoItems::recommendationsOf(recommendations_);
    const int oldCount = count();
    items_ = buildItems(promotions, recommendations);
    const int newCount = count();
    // On the first build that has items, startPage_ becomes 10 × count, e.g. 50 for 5 items. No
    // jump is signalled because the view reads startPage as a property. From then on startPage_
    // stays non-negative, so this branch runs only once.
    if (startPage_ < 0 && newCount > 0) {
        startPage_ = 10 * newCount;
        pager_.setCount(newCount);
        pager_.setPosition(startPage_);
        emit itemsChanged();
        preloadCovers();
        return;
    }
    // After that, only a change in item count moves the pager. When no items remain, the count
    // becomes 0 and the position is left as it was.
    if (newCount != oldCount) {
        const qreal position = pager_.position();
        pager_.setCount(newCount);
        if (newCount > 0) {
            const int page = pageForCount(position, oldCount, newCount);
            pager_.setPosition(page);
            emit jumpRequested(page);
        }
    }
    emit itemsChanged();
    preloadCovers();
}

QVariantList WidgetPromoBarModel::buildItems(const QList<Promotion>& promotions,
                                             const QList<Recommendation>& recommendations) {
    QVariantList items;
    // Recommendations are cut into pages of four and each page into rows of two. Example: 7 dishes
    // give pages of 4 and 3 dishes, and the second page has rows of 2 and 1.
    for (const auto& page : PromoItems::chunked(recommendations, 4)) {
        QVariantList rows;
        for (const auto& row : PromoItems::chunked(page, 2)) rows.push_back(PromoItems::toVariantList(row));
        // Top-down as the column stacks them; a single row gets a transparent copy below it, so that
        // it stands in the upper half like the top row of a full page.
        QVariantList columnRows;
        // columnRows walks rows backwards, so the first pair ends up last in the top-down column
        // list.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            columnRows.push_back(
                QVariantMap{{QStringLiteral("dishes"), *row}, {QStringLiteral("shown"), true}});
        }
        // Only a two-dish page has a single row with more than one dish. So two dishes get a
        // hidden copy of their row, while a single dish gets none.
        if (page.size() > 1 && rows.size() == 1) {
            columnRows.push_back(
                QVariantMap{{QStringLiteral("dishes"), rows[0]}, {QStringLiteral("shown"), false}});
        }
        items.push_back(QVariantMap{{QStringLiteral("isPromotion"), false},
                                    {QStringLiteral("dishCount"), page.size()},
                                    {QStringLiteral("rows"), rows},
                                    {QStringLiteral("columnRows"), columnRows}});
    }
    // Promotions follow all dish pages, one item each.
    for (const auto& promotion : promotions) {
        items.push_back(QVariantMap{{QStringLiteral("isPromotion"), true},
                                    {QStringLiteral("promotion"), PromoItems::toVariant(promotion)}});
    }
    return items;
}

QStringList WidgetPromoBarModel::coverAddresses(const QList<Promotion>& promotions,
                                                const QList<Recommendation>& recommendations) {
    QStringList out;
    for (const auto& promotion : promotions) {
        if (!promotion.imageUrl.isEmpty()) out.push_back(promotion.imageUrl);
    }
    for (const auto& recommendation : recommendations) {
        if (!recommendation.imageUrl.isEmpty()) out.push_back(recommendation.imageUrl);
    }
    return out;
}

// The old item index comes from EndlessPager::indexFor with the old count, clamped to at least 1.
// It is wrapped into the new count and placed ten rounds in. Example: new count 3 and index 4 give
// 30 + 4 % 3 = 31. New counts of 0 or 1 give page 0.
int WidgetPromoBarModel::pageForCount(qreal position, int oldCount, int newCount) {
    if (newCount <= 1) return 0;
    const int index = EndlessPager::indexFor(position, std::max(oldCount, 1));
    return 10 * newCount + index % newCount;
}

// Promotion pictures already in the cache are skipped, and the rest are downloaded with an empty
// callback only to fill the cache.
void WidgetPromoBarModel::preloadCovers() {
    const auto promotions = PromoItems::promotionsOf(promotions_);
    const auto recommendations = PromoItems::recommendationsOf(recommendations_);
    const auto cache = di.get<ImageCacheManager>();
    for (const auto& promotion : promotions) {
        if (promotion.imageUrl.isEmpty() || cache->getFileFromCache(promotion.imageUrl)) continue;
        cache->downloadFile(promotion.imageUrl, {}, [](const ImageDownloadResult&) {});
    }
    // Through the dish images, which also take the edge colours.
    const auto dishes = di.get<ServiceDishImages>();
    for (const auto& recommendation : recommendations) {
        if (recommendation.imageUrl.isEmpty()) continue;
        // The service pointer and the address are coroutine parameters, so each spawned coroutine
        // keeps its own copies after preloadCovers returns.
        spawn([](std::shared_ptr<ServiceDishImages> service, QString url) -> Task<void> {
            try {
                co_await service->getImageFile(url);
            } catch (...) {
                // The card shows its placeholder when it cannot load the picture itself.
            }
        }(dishes, recommendation.imageUrl));
    }
}

qreal WidgetPromoBarModel::cornerRadius() const {
    return PromoItems::promoCornerRadius();
}

qreal WidgetPromoBarModel::pageSide() const {
    return di.get<ServiceDisplayScale>()->isWideScreen() ? NumExtensions::f(500) : NumExtensions::w(344);
}

qreal WidgetPromoBarModel::pageInsetX() const {
    return isModern() ? NumExtensions::w(20) : 0;
}

qreal WidgetPromoBarModel::pageInsetY() const {
    return isModern() ? NumExtensions::h(20) : 0;
}

qreal WidgetPromoBarModel::indicatorBottom() const {
    return configSwitch([](const DesignConfigBasic&) { return NumExtensions::h(20); },
                        [](const DesignConfigClassic&) { return NumExtensions::h(10); },
                        [](const DesignConfigModern&) { return NumExtensions::h(20); });
}

qreal WidgetPromoBarModel::dishesBottom() const {
    // The bare 20 is added unscaled, unlike the other two terms.
    return indicatorBottom() + 20 + NumExtensions::h(20);
}

qreal WidgetPromoBarModel::dishGapX() const {
    return NumExtensions::w(10);
}

qreal WidgetPromoBarModel::dishGapY() const {
    return NumExtensions::h(10);
}
