#include "app/libs/zarvin_core/tools/tools_rich_text.h"

#include <QRegularExpression>

QList<TextItem> ToolsRichText::prepareText(const QString& text) {
    // Line breaks become "\n" first so that the greedy hide pattern reaches across lines.
    static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"));
    QString flat = text;
    flat.replace(QChar('\n'), QStringLiteral("\\n"));
    flat.remove(hidden);
    flat.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return {TextItem{flat, TextItemType::text, {}, false}};
}

void ToolsRichText::splitByPromocode(QList<TextItem>& items) {
    splitByTag(items, QString::fromLatin1(kPromocodeTag), TextItemType::promocode);
}

void ToolsRichText::splitByColors(QList<TextItem>& items) {
    for (const auto& color : TextItemTypes::colors()) splitByTag(items, color.tag, color.type);
}

void ToolsRichText::splitByTag(QList<TextItem>& items, const QString& tag, TextItemType type) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].type != TextItemType::text) continue;
        const QStringList parts = items[i].text.split(tag, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        QList<TextItem> pieces;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (parts[p].isEmpty()) continue;
            pieces.push_back(TextItem{parts[p], p % 2 == 0 ? TextItemType::text : type, {}, false});
        }
        const bool replace =
            pieces.size() >= 2 || (pieces.size() == 1 && pieces.front().type != TextItemType::text);
        if (!replace) continue;
        items.remove(i);
        for (qsizetype p = 0; p < pieces.size(); ++p) items.insert(i + p, pieces[p]);
        i += pieces.size() - 1;  // go on after the inserted pieces
    }
}
