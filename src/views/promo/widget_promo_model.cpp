/*
 * Drives one promotion card: it reads the promotion from a QVariantMap, loads the picture through
 * the image cache and supplies design-dependent tags, colours and text style. setPromotion calls
 * load when the picture address changes. load bumps a shared generation counter, so late download
 * callbacks for an older address are dropped. A failed download, or a failure reported by the
 * view, switches the card to the stub. It also records the address in the app context and posts
 * EventAppContextChanged when that recording returns true.
 */
#include "views/promo/widget_promo_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "platform/image_cache.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "views/promo/promo_items.h"
#include "views/widgets/rounded_image_provider.h"

using namespace std::chrono_literals;

WidgetPromoModel::WidgetPromoModel(QObject* parent) : DesignedViewModel(parent) {}

void WidgetPromoModel::setPromotion(const QVariantMap& promotion) {
    if (promotion == promotion_) return;
    // The first promotion always loads, so an empty address still sets the stub. Later promotions
    // reload only when the address differs, so changes to the name or tags keep the current
    // picture.
    const bool first = promotion_.isEmpty();
    const QString oldUrl = imageUrl();
    promotion_ = promotion;
    emit promotionChanged();
    emit lookChanged();
    if (first || imageUrl() != oldUrl) load();
}

void WidgetPromoModel::setIsSinglePromotion(bool value) {
    if (value == isSinglePromotion_) return;
    isSinglePromotion_ = value;
    emit isSinglePromotionChanged();
}

QString WidgetPromoModel::name() const {
    return PromoItems::promotionOf(promotion_).name;
}

QString WidgetPromoModel::imageUrl() const {
    return PromoItems::promotionOf(promotion_).imageUrl;
}

void WidgetPromoModel::load() {
    // Bumping the generation makes any pending download callback stale. Cancelling the queued
    // error post stops an earlier failure from reporting after the switch.
    ++*generation_;
    errorViewPost_.cancel();
    imageSource_.clear();
    const QString url = imageUrl();
    showStub_ = url.isEmpty();
    loading_ = !showStub_;
    if (loading_) {
        const auto cache = di.get<ImageCacheManager>();
        // A cached file is shown at once; otherwise the download callback fills in the picture
        // later.
        if (const auto file = cache->getFileFromCache(url)) {
            imageSource_ = QUrl::fromLocalFile(file->path);
            loading_ = false;
        } else {
            // The manager refuses anything but http(s) before it returns.
            cache->downloadFile(url, {},
                                [this, alive = std::weak_ptr<int>(generation_),
                                 generation = *generation_](const ImageDownloadResult& result) {
                                    // The weak pointer fails once the model is gone, and the
                                    // captured number differs once load has run again; either way
                                    // the result is dropped. Example: a download started at
                                    // generation 3 returns early if load has since moved the
                                    // counter to 4.
                                    const auto current = alive.lock();
                                    if (!current || *current != generation) return;
                                    loading_ = false;
                                    if (result.file) {
                                        imageSource_ = QUrl::fromLocalFile(result.file->path);
                                        emit imageChanged();
                                    } else {
                                        loadFailed(result.error);
                                    }
                                });
        }
    }
    // Emitted on every path, so the view sees the cleared or cached state at once; the download
    // path emits again when it finishes.
    emit imageChanged();
}

void WidgetPromoModel::imageViewFailed(const QString& error) {
    // Failures reported while the stub is already shown are ignored, so a card with no address
    // never logs one.
    if (showStub_) return;
    loadFailed(error);
}

void WidgetPromoModel::loadFailed(const QString& error) {
    const QString url = imageUrl();
    logE(QStringLiteral("Failed show ") + url, error);
    // The event is posted only when addFailedImageUrl returns true. The delayed check in
    // showErrorView asks again.
    if (markFailed()) di.get<ToolsEventBus>()->post(EventAppContextChanged{});
    loading_ = false;
    imageSource_.clear();
    showStub_ = true;
    emit imageChanged();
    showErrorView(error);
}

void WidgetPromoModel::showErrorView(const QString& error) {
    logE(QStringLiteral("errorWidget ") + imageUrl(), error);
    // Never during the build that shows the error view.
    errorViewPost_ = Clock::instance().singleShot(0ms, [this] {
        if (markFailed()) di.get<ToolsEventBus>()->post(EventAppContextChanged{});
    });
}

bool WidgetPromoModel::markFailed() const {
    return di.get<ServiceAppContext>()->addFailedImageUrl(imageUrl());
}

QUrl WidgetPromoModel::pictureSource() const {
    // The loaded file is drawn through the rounded provider with all corners rounded, fitted to
    // the width and aligned to the bottom. With no source, the result is an empty URL.
    return RoundedImageProvider::sourceFor(imageSource_, cornerRadius(), QStringLiteral("bottom"), false);
}

qreal WidgetPromoModel::cornerRadius() const {
    return PromoItems::promoCornerRadius();
}

QString WidgetPromoModel::variant() const {
    return configSwitch([](const DesignConfigBasic&) { return QStringLiteral("basic"); },
                        [](const DesignConfigClassic&) { return QStringLiteral("classic"); },
                        [](const DesignConfigModern&) { return QStringLiteral("modern"); });
}

QVariantList WidgetPromoModel::tags() const {
    const DesignConfig& config = di.get<ServiceZarvinDesign>()->designConfig();
    // bannerLabelTextColor, when set, overrides both text colours in classic but only the later
    // tags' text in modern; basic ignores it.
    const auto label = config.bannerLabelTextColor;
    struct Look {
        QColor firstFill, otherFill, firstBorder, otherBorder, firstText, otherText;
    };
    const Look look = configSwitch(
        [&](const DesignConfigBasic& v) {
            const QColor text = v.colorBasicF8F8F8();
            return Look{
                v.colorGeneralFF1E1E(), v.color101010(), Qt::transparent, Qt::transparent, text, text};
        },
        [&](const DesignConfigClassic& v) {
            const QColor text = label.value_or(v.colorBasicD8D8D8());
            // The dark theme turns the first chip's gold light and colorBasicD8D8D8 with it: there the
            // chip's text takes the dark colorBasic080808.
            const QColor firstText = label.value_or(isDark() ? v.colorBasic080808() : v.colorBasicD8D8D8());
            return Look{v.colorGeneralD1B155(),
                        v.colorBasic080808(),
                        Qt::transparent,
                        Qt::transparent,
                        firstText,
                        text};
        },
        [&](const DesignConfigModern& v) {
            return Look{Qt::transparent,        Qt::transparent,
                        v.colorGeneralFF6060(), v.colorSecondaryFFDC60(),
                        v.colorGeneralFF6060(), label.value_or(v.colorSecondaryFFDC60())};
        });
    // Texts are upper-cased only in the modern variant, and only when the design's default is
    // upper case.
    const bool upper = isModern() && config.isDefaultUpperCase();
    QVariantList out;
    const QStringList texts = PromoItems::promotionOf(promotion_).tags;
    // The first tag takes the first fill, border and text colours; every later tag takes the other
    // set.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const bool first = i == 0;
        out.push_back(QVariant::fromValue(
            PromoTag{upper ? texts[i].toUpper() : texts[i], first ? look.firstFill : look.otherFill,
                     first ? look.firstBorder : look.otherBorder, first ? look.firstText : look.otherText}));
    }
    return out;
}

TextStyleValue WidgetPromoModel::tagStyle() const {
    return TextStyleValue::of(textSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigModern& v) { return v.styleSmall14(); }));
}

QColor WidgetPromoModel::pictureBackground() const {
    return configSwitch([](const DesignConfigBasic&) { return QColor(Qt::transparent); },
                        [](const DesignConfigClassic& v) { return v.colorPlain000000(); },
                        [](const DesignConfigModern&) { return QColor(Qt::transparent); });
}

QColor WidgetPromoModel::frameColor() const {
    return configSwitch([](const DesignConfigBasic&) { return QColor(Qt::transparent); },
                        [](const DesignConfigClassic& v) { return v.colorSecondary625225(); },
                        [](const DesignConfigModern& v) { return v.colorBasicD0D0D0(); });
}

QColor WidgetPromoModel::toneBase() const {
    // The classic variant's palette is used whatever variant is active, with the colour chosen by
    // the light or dark theme.
    const auto& v = di.get<ServiceZarvinDesign>()->classicVariant();
    return isLight() ? v.colorBasicF8F8F8() : v.colorPlain000000();
}

QColor WidgetPromoModel::toneGradient() const {
    const auto& v = di.get<ServiceZarvinDesign>()->classicVariant();
    return isLight() ? v.colorBasicF8F8F8() : v.colorBasic080808();
}
