#pragma once

#include <QList>
#include <QString>

#include "app/libs/zarvin_core/tools/text_item.h"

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

private:
    static void splitByTag(QList<TextItem>& items, const QString& tag, TextItemType type);
};
