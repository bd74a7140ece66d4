#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <Qt>
#include <functional>

// Text measured as a QML Text lays it out (QTextLayout, word wrap, fixed line heights), so that the
// view models choose sizes the views then draw.
namespace TextFitting {
struct Layout {
    int lineCount = 0;
    qreal height = 0;
    qreal widestLine = 0;  // natural width of the widest line
    QList<QRectF> lineRects(qsizetype start, qsizetype end) const;

    // Per line: the first character, the length and the top.
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        qreal top = 0;
        qreal height = 0;
        QList<qreal> cursorX;  // x of every cursor position of the line, alignment included
    };
    QList<Line> lines;
};

// `text` uses "\n" for line breaks. `lineHeight` <= 0 takes the font's own line spacing.
Layout layout(const QString& text, const QFont& font, qreal width, Qt::Alignment alignment, qreal lineHeight);

// Whether the text fits at `maxLines` lines, `width` and `height`, no word sticking out.
bool fits(const Layout& layout, int maxLines, qreal width, qreal height);

// The base size when the text fits at it; otherwise the largest whole size from floor(base / 2) to
// ceil(base) that fits, found by halving the range; floor(base / 2) when none does.
double fitFontSize(double base, const std::function<bool(double)>& fitsAt);
}  // namespace TextFitting
