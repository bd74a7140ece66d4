/*
 * Fits a promotion's name into the box QML gives it and places coloured boxes behind its tagged
 * stretches. Each of the four inputs is stored only when it changes, and every change reruns
 * update(). update() splits the name into text items and asks TextFitting for a font size whose
 * layout keeps to maxLines within the width and height. It then lays the text out again at that
 * size to find the line rectangles of each colour-tagged run. The styled text, style, size and
 * boxes are replaced together and announced with one resultChanged, and read() reruns the same
 * work when the design changes.
 */
#include "views/promo/widget_promo_name_model.h"

#include <QFontMetricsF>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/tools_rich_text.h"
#include "app/models/app_context.h"
#include "views/widgets/text_fitting.h"

WidgetPromoNameModel::WidgetPromoNameModel(QObject* parent) : DesignedViewModel(parent) {}

// Every setter follows the same pattern: an equal value returns early, so QML rebinding the same
// input causes no refit.
void WidgetPromoNameModel::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit inputChanged();
    update();
}

void WidgetPromoNameModel::setMaxLines(int maxLines) {
    if (maxLines == maxLines_) return;
    maxLines_ = maxLines;
    emit inputChanged();
    update();
}

void WidgetPromoNameModel::setAvailableWidth(qreal width) {
    // qFuzzyCompare scales its tolerance by the smaller value, so near 0 it fails; shifting both
    // sides by 1 makes the comparison relative to about 1.
    if (qFuzzyCompare(width + 1, width_ + 1)) return;
    width_ = width;
    emit inputChanged();
    update();
}

void WidgetPromoNameModel::setAvailableHeight(qreal height) {
    if (qFuzzyCompare(height + 1, height_ + 1)) return;
    height_ = height;
    emit inputChanged();
    update();
}

TextStyle WidgetPromoNameModel::nameStyle(const QString& rawName) {
    return textSwitch([](const DesignConfigBasic& v) { return v.styleBasic60(); },
                      [](const DesignConfigClassic& v) { return v.styleTitle70(); },
                      [&rawName](const DesignConfigModern& v) {
                          TextStyle style = v.styleBasic60();
                          // Modern only: a raw name of 9 or more characters loses 2 from the
                          // style's size, e.g. 60 becomes 58; a style without a size counts as 60.
                          if (rawName.size() > 8) style.fontSize = style.fontSize.value_or(60) - 2;
                          return style;
                      });
}

QColor WidgetPromoNameModel::highlightColor(TextItemType type) {
    using T = TextItemType;
    const QColor none(Qt::transparent);
    // configSwitch runs only the lambda of the active variant; each maps the item types that
    // variant defines a colour for, and every other type (for example plain_2 in classic or
    // modern) falls to transparent.
    return configSwitch(
        [&](const DesignConfigBasic& v) {
            switch (type) {
                case T::plain_1:
                    return v.colorPlainFFFFFF();
                case T::plain_2:
                    return v.colorPlain000000();
                case T::basic_1:
                    return v.colorBasicF8F8F8();
                case T::basic_2:
                    return v.colorBasicD8D8D8();
                case T::basic_3:
                    return v.color101010();
                case T::dark_1:
                    return v.colorDark606060();
                case T::superdark:
                    return v.colorSuperDark383838();
                case T::light:
                    return v.colorLight202020();
                case T::general:
                    return v.colorGeneralFF1E1E();
                case T::generalV2:
                    return v.colorGeneral008D42();
                case T::secondary:
                    return v.colorSecondaryFEC001();
                case T::secondaryV2:
                    return v.colorSecondaryFE9901();
                case T::green:
                    return v.colorGreen43AF00();
                case T::error:
                    return v.colorErrorFF1E1E();
                case T::success:
                    return v.colorSuccess42AF00();
                default:
                    return none;
            }
        },
        [&](const DesignConfigClassic& v) {
            switch (type) {
                case T::plain_1:
                    return v.colorPlain000000();
                case T::basic_1:
                    return v.colorBasicF8F8F8();
                case T::basic_2:
                    return v.colorBasicD8D8D8();
                case T::basic_3:
                    return v.colorBasic080808();
                case T::dark_1:
                    return v.colorDark808080();
                case T::dark_2:
                    return v.colorDark686868();
                case T::superdark:
                    return v.colorSuperDark303030();
                case T::general:
                    return v.colorGeneralD1B155();
                case T::secondary:
                    return v.colorSecondary625225();
                case T::tertiary:
                    return v.colorTertiaryF4B500();
                case T::error:
                    return v.colorErrorD15555();
                case T::success:
                    return v.colorSuccess51CF5E();
                case T::hint:
                    return v.colorHintFFF1DC();
                default:
                    return none;
            }
        },
        [&](const DesignConfigModern& v) {
            switch (type) {
                case T::plain_1:
                    return v.colorPlain000000();
                case T::basic_1:
                    return v.colorBasicF0F0F0();
                case T::basic_2:
                    return v.colorBasicD0D0D0();
                case T::basic_3:
                    return v.colorBasic202020();
                case T::dark_1:
                    return v.colorDark583030();
                case T::general:
                    return v.colorGeneralFF6060();
                case T::secondary:
                    return v.colorSecondaryFFDC60();
                case T::tertiary:
                    return v.colorTertiaryFFEEB1();
                case T::green:
                    return v.colorGreen00740C();
                case T::error:
                    return v.colorError7F0000();
                case T::success:
                    return v.colorSuccess027F00();
                default:
                    return none;
            }
        });
}

// Basic names hug the left edge; classic and modern centre them. update() lays the text out with
// this same value, so box positions follow the drawn alignment.
Qt::Alignment WidgetPromoNameModel::alignment() const {
    return configSwitch([](const DesignConfigBasic&) { return Qt::Alignment(Qt::AlignLeft); },
                        [](const DesignConfigClassic&) { return Qt::Alignment(Qt::AlignHCenter); },
                        [](const DesignConfigModern&) { return Qt::Alignment(Qt::AlignHCenter); });
}

namespace {
// Colour of untagged text: basic switches on the dark theme, classic on the light theme, modern
// keeps one colour.
QColor nameColor() {
    return configSwitch(
        [](const DesignConfigBasic& v) { return isDark() ? v.color101010() : v.colorPlainFFFFFF(); },
        [](const DesignConfigClassic& v) { return isLight() ? v.colorBasic080808() : v.colorBasicD8D8D8(); },
        [](const DesignConfigModern& v) { return v.colorSecondaryFFDC60(); });
}

QString joined(const QList<TextRun>& runs) {
    QString text;
    for (const auto& run : runs) text += run.text;
    return text;
}
}  // namespace

void WidgetPromoNameModel::update() {
    Promotion promotion;
    promotion.name = name_;
    // Only the name is filled in; getNameTextItems splits it into items for up to maxLines_ lines,
    // and the runs built from these items are later read by the same index.
    const QList<TextItem> items = promotion.getNameTextItems(maxLines_);
    const bool upperCase = di.get<ServiceZarvinDesign>()->designConfig().isDefaultUpperCase();
    TextStyle style = nameStyle(name_);
    const Qt::Alignment align = alignment();

    // Builds the layout at a trial size; a style without a height factor passes line height 0,
    // otherwise the factor times the size (1.2 at 50 gives 60).
    auto layoutAt = [&](double size) {
        TextStyle sized = style;
        sized.fontSize = size;
        const qreal lineHeight = sized.height ? *sized.height * size : 0;
        const auto runs = ToolsRichText::buildSpans(items, sized, upperCase, nameColor());
        return TextFitting::layout(ToolsRichText::drawnText(runs), TextStyleValue::of(sized).font, width_,
                                   align, lineHeight);
    };
    const double base = style.fontSize.value_or(60);
    // Trial sizes start from the style's size, 60 when it has none; a size is accepted only when
    // its layout keeps to maxLines_ within both available sides.
    const double size = TextFitting::fitFontSize(base, [&](double candidate) {
        return TextFitting::fits(layoutAt(candidate), maxLines_, width_, height_);
    });

    style.fontSize = size;
    const auto runs = ToolsRichText::buildSpans(items, style, upperCase, nameColor());
    // One for one with the drawn characters, so its positions are those of the layout.
    const QString whole = joined(runs);
    const TextFitting::Layout laidOut = layoutAt(size);
    const TextStyleValue textStyle = TextStyleValue::of(style);

    // Only these two families get the fixed nudge: their boxes move down 11 and lose 18 of height.
    const bool offsets =
        style.fontFamily == QLatin1String("Pragmatica") || style.fontFamily == QLatin1String("Helsa Display");
    // A QML Text draws each glyph row from the top of its fixed-height line, not centred in it.
    const QFont& font = textStyle.font;
    // Line height as the rows are spaced: the factor times the size, or else the font's own line
    // spacing.
    const qreal lineHeight = style.height ? *style.height * size : QFontMetricsF(font).lineSpacing();
    // Half of what the glyph box exceeds the line by, never negative; font height 70 in 60-high
    // lines gives 5, and 50 in 60 gives 0.
    const qreal glyphShift = std::max<qreal>(0, (QFontMetricsF(font).height() - lineHeight) / 2);
    const qreal topOffset = (offsets ? 11 : 0) + glyphShift;
    const qreal heightOffset = offsets ? -18 : 0;
    QVariantList boxes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Plain items and runs that came out empty get no box; runs[i] is taken as the run of
        // items[i].
        if (!TextItemTypes::isColor(items[i].type) || runs[i].text.isEmpty()) continue;
        // The run is searched case-insensitively from the start of the whole text, so its first
        // match is the one boxed; no match skips the item.
        const qsizetype start = whole.indexOf(runs[i].text, 0, Qt::CaseInsensitive);
        if (start < 0) continue;
        const QColor color = highlightColor(items[i].type);
        for (const QRectF& rect : laidOut.lineRects(start, start + runs[i].text.size())) {
            boxes.push_back(QVariant::fromValue(
                PromoNameHighlight{rect.x() - 6, rect.y() + topOffset, rect.width() + 12,
                                   std::max<qreal>(0, rect.height() + heightOffset), color}));
        }
    }

    // All results are written before the single resultChanged, so QML never reads a new size with
    // old boxes.
    styledText_ = ToolsRichText::toStyledText(runs);
    textStyle_ = textStyle;
    fontSize_ = size;
    highlights_ = boxes;
    emit resultChanged();
}
