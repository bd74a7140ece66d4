#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "views/widgets/widget_app_scaffold_model.h"
#include "x_session.h"

// How a text's ink stands against its ground on a screenshot, as the contrast ratio of relative
// luminances (1:1 for one colour, 21:1 for black on white).

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = WidgetAppScaffoldModel::relativeLuminance(a);
    const double lb = WidgetAppScaffoldModel::relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a text draws with: the runs' own colours of a styled text, else the item's colour.
inline QList<QColor> inkColoursOf(const ViewItem& item) {
    static const QRegularExpression run(QStringLiteral(R"(<font color="(#[0-9a-fA-F]{6,8})\")"));
    QList<QColor> colours;
    for (auto match = run.globalMatch(item.text); match.hasNext();) {
        const QColor colour(match.next().captured(1));
        if (!colours.contains(colour)) colours << colour;
    }
    if (colours.isEmpty() && item.color.isValid()) colours << item.color;
    return colours;
}

struct TextContrast {
    QColor ground;  // the colour the text stands on
    QColor ink;     // the pixel nearest to what the text's colour draws on that ground
    double ratio = 1;
};

// `declared` drawn by the item over the ground of its drawn rectangle on `shot`. The ground is the
// commonest pixel of the rectangle that is not near the declared colour (a large bold number may
// cover more of its box than its ground does; its box may reach past the ground's edge). When three
// quarters of the rectangle or more are near that colour, the text is drawn in its ground's colour
// and the ground is the commonest pixel of all. The ink is the pixel nearest to the declared colour
// laid over the ground with its alpha and the item's opacity.
inline std::optional<TextContrast> measureText(const QImage& shot, const ViewItem& item,
                                               const QColor& declared) {
    const QRect inside = item.drawn.toAlignedRect().intersected(shot.rect());
    if (inside.isEmpty()) return std::nullopt;
    const auto distance = [](QRgb pixel, double r, double g, double b) {
        return std::sqrt(std::pow(qRed(pixel) - r, 2) + std::pow(qGreen(pixel) - g, 2) +
                         std::pow(qBlue(pixel) - b, 2));
    };
    constexpr double nearInk = 40;  // about 1.25:1 between two light greys
    QHash<QRgb, int> all, far;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000;
            ++all[pixel];
            if (distance(pixel, declared.red(), declared.green(), declared.blue()) > nearInk) ++far[pixel];
        }
    }
    const auto commonest = [](const QHash<QRgb, int>& counts) {
        QRgb found = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) std::tie(found, most) = std::pair(it.key(), it.value());
        }
        return found;
    };
    qsizetype farCount = 0;
    for (const int count : far) farCount += count;
    const QColor ground(commonest(farCount * 4 >= inside.width() * inside.height() ? far : all));
    const double alpha = declared.alphaF() * item.opacity;
    const auto over = [&](int ink, int under) { return alpha * ink + (1 - alpha) * under; };
    const double er = over(declared.red(), ground.red()), eg = over(declared.green(), ground.green()),
                 eb = over(declared.blue(), ground.blue());
    QRgb ink = ground.rgb();
    double nearest = std::numeric_limits<double>::max();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (const double d = distance(pixel, er, eg, eb); d < nearest)
                std::tie(ink, nearest) = std::pair(pixel, d);
        }
    }
    return TextContrast{ground, QColor(ink | 0xff000000), contrastRatio(ground, QColor(ink))};
}

// A text the check leaves out, and why: the designs let it recede while an amount is zero (an empty
// box, a zero amount in a pale grey), or it stands on a picture of the terminal's with nothing of the
// design's between them.
struct LeftOut {
    const char* name;       // the item's object name
    const char* whileZero;  // the item whose amount, while zero, lets it recede (its own name for
                            // itself); nullptr: always
    const char* variant;    // nullptr: in every design
    const char* reason;
};

inline bool showsZero(const QString& text) {
    static const QRegularExpression zero(QStringLiteral(R"(^\+?\s*0([.,]0+)?$)"));
    return zero.match(text.trimmed()).hasMatch();
}

// Every text of `tree` in the design `variant` that is drawn, measured on `shot`, that reads below
// `minimum`:1, as "name «text» #ink on #ground ratio:1" lines. While an item named `cover` is drawn (an
// overlay that dims what lies under it on purpose), only the items painted after it count.
inline QStringList faintTexts(const QImage& shot, const ViewTree& tree, const QString& variant,
                              double minimum, const QList<LeftOut>& leftOut, const QString& cover = {}) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression ink(QStringLiteral(R"([\p{L}\p{N}\x{20bd}])"));
    qsizetype from = 0;
    if (!cover.isEmpty()) {
        for (qsizetype i = 0; i < tree.items.size(); ++i) {
            if (tree.items[i].name == cover && !tree.items[i].drawn.isEmpty()) from = i + 1;
        }
    }
    QStringList faint;
    for (qsizetype i = from; i < tree.items.size(); ++i) {
        const ViewItem& item = tree.items[i];
        QString drawnText = item.text;
        drawnText.remove(tags).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        // A text the clipping leaves less than half of (a line scrolled half out of the list) is not read.
        if (!item.color.isValid() || item.drawn.height() < item.rect.height() / 2 || !drawnText.contains(ink))
            continue;
        const bool exempt = std::any_of(leftOut.begin(), leftOut.end(), [&](const LeftOut& e) {
            if (item.name != QLatin1String(e.name) || (e.variant && variant != QLatin1String(e.variant)))
                return false;
            if (!e.whileZero) return true;
            return showsZero(item.name == QLatin1String(e.whileZero)
                                 ? drawnText
                                 : tree.textOf(QLatin1String(e.whileZero)));
        });
        if (exempt) continue;
        for (const QColor& declared : inkColoursOf(item)) {
            const auto measured = measureText(shot, item, declared);
            if (!measured || measured->ratio >= minimum) continue;
            faint << QStringLiteral("%1 «%2» (%3) %4 on %5 %6:1")
                         .arg(item.name.isEmpty() ? item.type : item.name, drawnText.left(40),
                              declared.name(QColor::HexArgb), measured->ink.name(), measured->ground.name(),
                              QString::number(measured->ratio, 'f', 2));
        }
    }
    return faint;
}
