#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "app/libs/zarvin_core/models/text_style.h"
#include "app/libs/zarvin_core/tools/text_item.h"

// One styled run of a rich text: one piece's characters with the style and colour to draw them in.
struct TextRun {
    QString text;
    TextItemType type = TextItemType::text;
    TextStyle style;
    QColor color;
    // url and email runs are drawn as tappable; the tap opens nothing on the display.
    bool tappable = false;

    bool operator==(const TextRun&) const = default;
};

// Cuts a marked-up text (hidden parts, promotion codes, colour tags) into typed pieces.
class ToolsRichText {
public:
    // Drops everything from the first "!hide!" to the last one and gives one plain piece.
    static QList<TextItem> prepareText(const QString& text);
    // Splits plain pieces at "!code!" (any letter case); the parts between the tags are promotion codes.
    static void splitByPromocode(QList<TextItem>& items);
    // One pass per colour tag, in the order of TextItemTypes::colors(); only plain pieces are split,
    // so a tag inside an already coloured part stays as characters of that part.
    static void splitByColors(QList<TextItem>& items);

    // One run per piece. Plain and colour-tagged pieces take `color` (white when none; the view
    // colours tagged parts itself), promotion codes, accents, urls and e-mails the active variant's
    // "general" colour.
    static QList<TextRun> buildSpans(const QList<TextItem>& items, const TextStyle& style, bool upperCase,
                                     std::optional<QColor> color = std::nullopt);
    // The runs as styled text for a QML Text (StyledText or RichText): every run's characters
    // HTML-escaped inside its own colour, line breaks as <br>, and blanks written so that none is
    // collapsed or dropped (drawnText gives what the view then draws).
    static QString toStyledText(const QList<TextRun>& runs);
    // The characters a view draws for toStyledText(runs), one for each character of the runs ("\n"
    // for a line break): the text to measure where the styled text is drawn.
    static QString drawnText(const QList<TextRun>& runs);

    // Keeps a price on one line: "1 200 ₽" and "200 ₽" get no-break spaces.
    static QString prepareDishName(const QString& text);

private:
    static void splitByTag(QList<TextItem>& items, const QString& tag, TextItemType type);
};
