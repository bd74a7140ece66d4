/*
 * Backs one recommended-dish card: it reads the dish from a QVariantMap through PromoItems, scales
 * every measure by cardWidth / 176, and picks colours and styles per design variant through
 * configSwitch and textSwitch. Setting a dish fetches its picture asynchronously from
 * ServiceDishImages, and a generation counter makes only the latest request land. An event-bus
 * subscription refreshes the background once that picture's colour is known. Every input change
 * refits the name to two lines and reports the size to the shared RecommendationSizeGroup, and the
 * name is drawn at the group's smallest size.
 */
#include "views/recommendation/widget_recommendation_model.h"

#include <algorithm>

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/tools_rich_text.h"
#include "app/models/events.h"
#include "app/services/service_dish_images.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/tools/tools_event_bus.h"
#include "views/promo/promo_items.h"
#include "views/widgets/rounded_image_provider.h"
#include "views/widgets/text_fitting.h"

namespace {
// Keeps a number and its unit or currency sign on one line.
const QString kNoBreak = QStringLiteral("\u00A0");

bool hasBackgroundDish() {
    return di.get<ServiceZarvinDesign>()->designConfig().backgroundDish.has_value();
}

// The variant's small style at `size`, line height 7/6, with the given axes.
TextStyle smallAt(TextStyle style, double size, bool axes) {
    style.fontSize = size;
    style.height = WidgetRecommendationModel::nameLineHeight;
    if (axes) {
        style.fontVariations = {{QStringLiteral("wght"), 600}, {QStringLiteral("wdth"), 80}};
    }
    return style;
}
}  // namespace

WidgetRecommendationModel::WidgetRecommendationModel(QObject* parent) : DesignedViewModel(parent) {
    dishImages_ =
        di.get<ToolsEventBus>()->subscribe<EventDishImageLoaded>([this](const EventDishImageLoaded& event) {
            // background() reads the colour stored for this picture, so only an event for the
            // shown dish's address refreshes it; an empty address never matches.
            if (!event.url.isEmpty() && event.url == current().imageUrl) emit backgroundChanged();
        });
}

WidgetRecommendationModel::~WidgetRecommendationModel() {
    if (dishImages_) dishImages_->unsubscribe();
    // Leaving takes this card's size out of the group's minimum, so the remaining cards may grow
    // again.
    if (sizeGroup_) sizeGroup_->leave(this);
}

void WidgetRecommendationModel::read() {
    emit lookChanged();
    emit layoutChanged();
    emit backgroundChanged();
    // A design change can alter every style and colour, so all property groups are re-announced
    // and the name is refit.
    fitName();
}

void WidgetRecommendationModel::setRecommendation(const QVariantMap& recommendation) {
    if (recommendation == recommendation_) return;
    // The picture is reloaded only for the first dish or a new address; a change of price or name
    // keeps the loaded image. oldUrl must be read before the map is replaced.
    const bool first = recommendation_.isEmpty();
    const QString oldUrl = current().imageUrl;
    recommendation_ = recommendation;
    emit recommendationChanged();
    emit lookChanged();
    emit backgroundChanged();
    if (first || current().imageUrl != oldUrl) load();
    fitName();
}

void WidgetRecommendationModel::setIsSingle(bool value) {
    if (value == isSingle_) return;
    isSingle_ = value;
    emit layoutChanged();
    fitName();
}

void WidgetRecommendationModel::setSizeGroup(RecommendationSizeGroup* group) {
    if (group == sizeGroup_) return;
    if (sizeGroup_) {
        sizeGroup_->leave(this);
        // The old group forgets this card and stops driving nameChanged; the new group's size
        // changes re-announce nameStyle, and fitName reports to it.
        disconnect(sizeGroup_, nullptr, this, nullptr);
    }
    sizeGroup_ = group;
    if (sizeGroup_) {
        connect(sizeGroup_, &RecommendationSizeGroup::fontSizeChanged, this,
                &WidgetRecommendationModel::nameChanged);
    }
    emit layoutChanged();
    fitName();
}

void WidgetRecommendationModel::setCardWidth(qreal width) {
    if (qFuzzyCompare(width + 1, cardWidth_ + 1)) return;
    cardWidth_ = width;
    emit layoutChanged();
    fitName();
}

Recommendation WidgetRecommendationModel::current() const {
    return PromoItems::recommendationOf(recommendation_);
}

void WidgetRecommendationModel::load() {
    // Bumping the counter makes any earlier request find a stale generation and drop its result.
    ++*generation_;
    imageSource_.clear();
    const QString url = current().imageUrl;
    // No address: the placeholder shows at once, nothing is fetched and loading stays false.
    showPlaceholder_ = url.isEmpty();
    loading_ = !showPlaceholder_;
    emit imageChanged();
    if (!loading_) return;
    // The task holds a QPointer, a weak pointer to the counter and its own generation, so it
    // writes nothing once the model is gone (both fail) or a newer load has started.
    spawn([](QPointer<WidgetRecommendationModel> self, std::weak_ptr<int> alive, int generation,
             QString url) -> Task<void> {
        std::optional<CachedImageFile> file;
        try {
            file = co_await di.get<ServiceDishImages>()->getImageFile(url);
        } catch (...) {
            // A dish without its picture shows the placeholder; it is neither hidden nor reported.
        }
        const auto current = alive.lock();
        if (!self || !current || *current != generation) co_return;
        self->loading_ = false;
        if (file) {
            self->imageSource_ = QUrl::fromLocalFile(file->path);
        } else {
            self->showPlaceholder_ = true;
        }
        emit self->imageChanged();
    }(this, generation_, *generation_, url));
}

void WidgetRecommendationModel::imageViewFailed() {
    // With no shown image, or with the placeholder already up, there is nothing to do, so a
    // repeated failure emits nothing.
    if (showPlaceholder_ || imageSource_.isEmpty()) return;
    showPlaceholder_ = true;
    emit imageChanged();
}

qreal WidgetRecommendationModel::radius() const {
    // A design without roundedCard uses 15.
    return di.get<ServiceZarvinDesign>()->designConfig().roundedCard.value_or(15);
}

QColor WidgetRecommendationModel::background() const {
    // The colour the dish images hold for this address wins; until it is known, the variant's
    // plain colour is used.
    if (const auto color = di.get<ServiceDishImages>()->getColor(current().imageUrl)) return *color;
    return configSwitch([](const DesignConfigBasic& v) { return v.colorPlainFFFFFF(); },
                        [](const DesignConfigClassic& v) { return v.colorPlain000000(); },
                        [](const DesignConfigModern& v) { return v.colorPlain000000(); });
}

QUrl WidgetRecommendationModel::pictureSource() const {
    return RoundedImageProvider::sourceFor(
        imageSource_, radius(), coversWidth() ? QStringLiteral("cover") : QStringLiteral("width"), true);
}

bool WidgetRecommendationModel::coversWidth() const {
    return di.get<ServiceZarvinDesign>()->designConfig().getProductImageShape() ==
           ProductImageShape::rectangle;
}

QString WidgetRecommendationModel::nameText() const {
    return UpperCaseExtension::toUpperCaseIfDefault(ToolsRichText::prepareDishName(current().name));
}

TextStyle WidgetRecommendationModel::nameTextStyle(double size) const {
    // The name takes the small style with the variation axes in every variant, unlike the weight
    // and price.
    const TextStyle small = configSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigModern& v) { return v.styleSmall12(); });
    return smallAt(small, size, true);
}

qreal WidgetRecommendationModel::nameHeight() const {
    const double s = scale();
    // Worked for a 176-wide grid card: scale 1, height 176 / (176/225) = 225; minus picture 135,
    // margin 16, top gap 16, gap 10, one row 12 × 7/6 = 14 and bottom 0 leaves 34.
    const double cardHeight = cardWidth_ / aspectRatio();
    const TextStyle row = textSwitch([s](const auto& v) { return smallAt(v.styleSmall12(), 12 * s, false); },
                                     [s](const auto& v) { return smallAt(v.styleSmall12(), 12 * s, false); },
                                     [s](const auto& v) { return smallAt(v.styleSmall12(), 12 * s, false); });
    const double rowHeight = row.fontSize.value_or(14) * nameLineHeight;
    return cardHeight - pictureHeight() - textMargin() - topGap() - 10 - rowHeight - bottomGap();
}

void WidgetRecommendationModel::fitName() {
    const double width = cardWidth_ - 2 * textMargin();
    const double height = nameHeight();
    const QString text = nameText();
    // Sizes start at 12 × scale held to 10..40 and drop by 1 until two lines fit in the width
    // between the margins and nameHeight(). Scale 1.1 tries 13.2, 12.2, 11.2, 10.2, then 10, and
    // 10 is kept even if it still overflows.
    double size = std::clamp(12 * scale(), 10.0, 40.0);
    while (size > 10) {
        const TextStyle style = nameTextStyle(size);
        const QFont font = TextStyleValue::of(style).font;
        const auto laidOut = TextFitting::layout(text, font, width, Qt::AlignLeft, size * nameLineHeight);
        if (TextFitting::fits(laidOut, 2, width, height)) break;
        size = std::max(10.0, size - 1);
    }
    // nameChanged fires only for a new own size, but the group is told every time; the group
    // itself ignores an unchanged minimum.
    if (!qFuzzyCompare(size, ownNameSize_)) {
        ownNameSize_ = size;
        emit nameChanged();
    }
    if (sizeGroup_) sizeGroup_->report(this, ownNameSize_);
}

TextStyleValue WidgetRecommendationModel::nameStyle() const {
    // The group's size once any card has reported, otherwise this card's own.
    const qreal group = sizeGroup_ && sizeGroup_->fontSize() > 0 ? sizeGroup_->fontSize() : ownNameSize_;
    return TextStyleValue::of(nameTextStyle(group));
}

// The modern card is colorPlain000000: black in the light theme, white in the dark one. Its texts in
// the dark theme take colorBasicF0F0F0, which turns dark with it.
QColor WidgetRecommendationModel::nameColor() const {
    return configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                        [](const DesignConfigClassic& v) { return v.colorBasicD8D8D8(); },
                        [](const DesignConfigModern& v) { return v.colorBasicF0F0F0(); });
}

QString WidgetRecommendationModel::weightTextOf(const Recommendation& recommendation) {
    // A zero or negative weight gives no number, so a unit alone yields a no-break space and the
    // unit; no unit adds nothing.
    QString text = recommendation.weight > Decimal(0)
                       ? ToolsMapperDecimal::roundPrice_optionalDot(recommendation.weight)
                       : QString();
    if (!recommendation.weightType.isEmpty()) text += kNoBreak + recommendation.weightType;
    return text;
}

QString WidgetRecommendationModel::weightText() const {
    return weightTextOf(current());
}

TextStyleValue WidgetRecommendationModel::weightStyle() const {
    const double size = 12 * scale();
    return TextStyleValue::of(
        textSwitch([size](const DesignConfigBasic& v) { return smallAt(v.styleSmall12(), size, true); },
                   [size](const DesignConfigClassic& v) { return smallAt(v.styleSmall12(), size, false); },
                   [size](const DesignConfigModern& v) { return smallAt(v.styleSmall12(), size, false); }));
}

QColor WidgetRecommendationModel::weightColor() const {
    return configSwitch(
        [](const DesignConfigBasic& v) { return v.colorDark606060(); },
        [](const DesignConfigClassic& v) { return v.colorDark808080(); },
        [](const DesignConfigModern& v) { return isDark() ? v.colorBasicF0F0F0() : v.colorBasicD0D0D0(); });
}

QString WidgetRecommendationModel::priceText() const {
    return ToolsMapperDecimal::roundPrice_optionalDot(current().price);
}

QString WidgetRecommendationModel::currencyText() const {
    return kNoBreak + UpperCaseExtension::toUpperCaseIfDefault(QStringLiteral("₽"));
}

QString WidgetRecommendationModel::priceStyledText() const {
    TextRun amount;
    amount.text = priceText();
    amount.color = priceColor();
    TextRun currency;
    currency.text = currencyText();
    currency.color = currencyColor();
    return ToolsRichText::toStyledText({amount, currency});
}

TextStyleValue WidgetRecommendationModel::priceStyle() const {
    // Same as the weight's: only the basic variant adds the axes.
    return weightStyle();
}

QColor WidgetRecommendationModel::priceColor() const {
    // With a background dish the configured price colour is ignored; without one it overrides each
    // variant's default, which for modern follows the theme.
    const auto configured = di.get<ServiceZarvinDesign>()->designConfig().productListPriceTextColor;
    const bool dish = hasBackgroundDish();
    return configSwitch(
        [&](const DesignConfigBasic& v) {
            if (dish) return v.color101010();
            return configured.value_or(v.colorGeneralFF1E1E());
        },
        [&](const DesignConfigClassic& v) {
            if (dish) return v.colorGeneralD1B155();
            return configured.value_or(v.colorGeneralD1B155());
        },
        [&](const DesignConfigModern& v) {
            const QColor byTheme = isDark() ? v.colorBasicF0F0F0() : v.colorSecondaryFFDC60();
            if (dish) return byTheme;
            return configured.value_or(byTheme);
        });
}

QColor WidgetRecommendationModel::currencyColor() const {
    const bool dish = hasBackgroundDish();
    // Only basic follows the background dish; classic and modern ignore it.
    return configSwitch(
        [&](const DesignConfigBasic& v) { return dish ? v.color101010() : v.colorDark606060(); },
        [](const DesignConfigClassic& v) { return v.colorDark808080(); },
        [](const DesignConfigModern& v) { return isDark() ? v.colorBasicF0F0F0() : v.colorBasicD0D0D0(); });
}
