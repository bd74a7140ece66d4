/*
 * Maps each TextItemType to its colour tag and to its name, and renders types and items as debug
 * text. colors() holds the 18 colour kinds in the order in which ToolsRichText::splitByColors
 * splits by them; isColor and name answer per type, and both toString functions build on name.
 */
#include "app/libs/zarvin_core/tools/text_item.h"

#include <algorithm>

namespace TextItemTypes {

const QList<TextItemColor>& colors() {
    // Built once on first call and kept for the program's life, so the returned reference stays
    // valid; splitByTag matches these tags ignoring letter case.
    static const QList<TextItemColor> list = {
        {TextItemType::plain_1, QStringLiteral("@PLAIN_1@")},
        {TextItemType::plain_2, QStringLiteral("@PLAIN_2@")},
        {TextItemType::basic_1, QStringLiteral("@BASIC_1@")},
        {TextItemType::basic_2, QStringLiteral("@BASIC_2@")},
        {TextItemType::basic_3, QStringLiteral("@BASIC_3@")},
        {TextItemType::dark_1, QStringLiteral("@DARK_1@")},
        {TextItemType::dark_2, QStringLiteral("@DARK_2@")},
        {TextItemType::superdark, QStringLiteral("@SUPERDARK@")},
        {TextItemType::light, QStringLiteral("@LIGHT@")},
        {TextItemType::general, QStringLiteral("@GENERAL@")},
        {TextItemType::generalV2, QStringLiteral("@GENERAL_V2@")},
        {TextItemType::secondary, QStringLiteral("@SECONDARY@")},
        {TextItemType::secondaryV2, QStringLiteral("@SECONDARY_V2@")},
        {TextItemType::tertiary, QStringLiteral("@TERTIARY@")},
        {TextItemType::green, QStringLiteral("@GREEN@")},
        {TextItemType::error, QStringLiteral("@ERROR@")},
        {TextItemType::success, QStringLiteral("@SUCCESS@")},
        {TextItemType::hint, QStringLiteral("@HINT@")},
    };
    return list;
}

bool isColor(TextItemType type) {
    const auto& list = colors();
    // A linear scan of the 18 entries; text, promocode, accent, url and email are not colours.
    return std::any_of(list.begin(), list.end(), [type](const TextItemColor& c) { return c.type == type; });
}

QString name(TextItemType type) {
    // Every enumerator has a case and there is no default, so a compiler warning can flag a kind
    // added later without its case.
    switch (type) {
        case TextItemType::text:
            return QStringLiteral("text");
        case TextItemType::plain_1:
            return QStringLiteral("plain_1");
        case TextItemType::plain_2:
            return QStringLiteral("plain_2");
        case TextItemType::basic_1:
            return QStringLiteral("basic_1");
        case TextItemType::basic_2:
            return QStringLiteral("basic_2");
        case TextItemType::basic_3:
            return QStringLiteral("basic_3");
        case TextItemType::dark_1:
            return QStringLiteral("dark_1");
        case TextItemType::dark_2:
            return QStringLiteral("dark_2");
        case TextItemType::superdark:
            return QStringLiteral("superdark");
        case TextItemType::light:
            return QStringLiteral("light");
        case TextItemType::general:
            return QStringLiteral("general");
        case TextItemType::generalV2:
            // The V2 kinds keep their camel-case spelling, unlike their tags "@GENERAL_V2@" and
            // "@SECONDARY_V2@".
            return QStringLiteral("generalV2");
        case TextItemType::secondary:
            return QStringLiteral("secondary");
        case TextItemType::secondaryV2:
            return QStringLiteral("secondaryV2");
        case TextItemType::tertiary:
            return QStringLiteral("tertiary");
        case TextItemType::green:
            return QStringLiteral("green");
        case TextItemType::error:
            return QStringLiteral("error");
        case TextItemType::success:
            return QStringLiteral("success");
        case TextItemType::hint:
            return QStringLiteral("hint");
        case TextItemType::promocode:
            return QStringLiteral("promocode");
        case TextItemType::accent:
            return QStringLiteral("accent");
        case TextItemType::url:
            return QStringLiteral("url");
        case TextItemType::email:
            return QStringLiteral("email");
    }
    // Reached only for a value outside the enumerators, such as a cast integer, and gives an empty
    // name.
    return {};
}

}  // namespace TextItemTypes

QString toString(TextItemType type) {
    // TextItemType::hint gives "TextItemType.hint"; an out-of-range value gives "TextItemType.".
    return QStringLiteral("TextItemType.") + TextItemTypes::name(type);
}

QString TextItem::toString() const {
    // The leading :: picks the free toString(TextItemType); inside this member the unqualified
    // name would find TextItem::toString, which takes no argument.
    return QStringLiteral("TextItem(text[") + text + QStringLiteral("] type[") + ::toString(type) +
           QStringLiteral("] args[") + args + QStringLiteral("])");
}
