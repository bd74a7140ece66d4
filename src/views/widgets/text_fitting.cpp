/*
 * Lays text out with QTextLayout the way a wrapped QML Text would, recording for each line its
 * character range, its top and the x of every cursor position. It also judges whether such a
 * layout fits a box and searches for a font size. `layout` builds the Layout, whose stored lines
 * later feed `lineRects`; `fits` compares its totals with a box; `fitFontSize` probes a caller's
 * predicate by binary search.
 */
#include "views/widgets/text_fitting.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace TextFitting {

// Clips [start, end) to each line and skips the lines it misses, so a range over two lines gives
// two rects. Taking min and abs of the stored cursor x's keeps the width positive when x2 lies
// left of x1.
QList<QRectF> Layout::lineRects(qsizetype start, qsizetype end) const {
    QList<QRectF> rects;
    for (const auto& line : lines) {
        const qsizetype from = std::max(start, line.start);
        const qsizetype to = std::min(end, line.start + line.length);
        if (from >= to) continue;
        const qreal x1 = line.cursorX.value(from - line.start);
        const qreal x2 = line.cursorX.value(to - line.start);
        rects.push_back(QRectF(std::min(x1, x2), line.top, std::abs(x2 - x1), line.height));
    }
    return rects;
}

Layout layout(const QString& text, const QFont& font, qreal width, Qt::Alignment alignment,
              qreal lineHeight) {
    QString flat = text;
    // QTextLayout breaks lines at the Unicode line separator and does not treat '\n' as a break.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout textLayout(flat, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    textLayout.setTextOption(option);
    textLayout.setCacheEnabled(true);
    // Every line advances by this one step, so the height is lineCount × step: 3 lines at 20 give
    // 60, whatever the glyphs measure.
    const qreal step = lineHeight > 0 ? lineHeight : QFontMetricsF(font).lineSpacing();
    Layout out;
    textLayout.beginLayout();
    qreal top = 0;
    while (true) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(width, 0));
        line.setPosition(QPointF(0, top));
        Layout::Line info{line.textStart(), line.textLength(), top, step, {}};
        // Fills length + 1 entries, from before the first character to after the last, so
        // `lineRects` can look up both ends of a range.
        for (qsizetype i = 0; i <= line.textLength(); ++i)
            info.cursorX.push_back(line.cursorToX(static_cast<int>(line.textStart() + i)));
        // This is the natural width rather than the set width, so a word longer than the box makes
        // widestLine exceed `width` and `fits` fails.
        out.widestLine = std::max(out.widestLine, line.naturalTextWidth());
        out.lines.push_back(std::move(info));
        top += step;
    }
    textLayout.endLayout();
    out.lineCount = static_cast<int>(out.lines.size());
    out.height = top;
    return out;
}

bool fits(const Layout& layout, int maxLines, qreal width, qreal height) {
    // A hair of slack for the rounding of glyph advances.
    constexpr qreal slack = 0.01;
    return layout.lineCount <= maxLines && layout.height <= height + slack &&
           layout.widestLine <= width + slack;
}

// Assumes that when a size fits, every smaller size fits too. Example: base 15 fails, so the
// search runs over 7..15. If sizes up to 11 fit, it probes 11 (fits), 13 (fails) and 12 (fails),
// and returns 11.
double fitFontSize(double base, const std::function<bool(double)>& fitsAt) {
    if (fitsAt(base)) return base;
    int low = static_cast<int>(std::floor(base / 2));
    int high = static_cast<int>(std::ceil(base));
    int best = -1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (fitsAt(middle)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // When no probe fits, floor(base / 2) is returned without being checked.
    return best >= 0 ? best : std::floor(base / 2);
}
}  // namespace TextFitting
