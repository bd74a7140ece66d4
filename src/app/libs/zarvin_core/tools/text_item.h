#pragma once

#include <QList>
#include <QString>
#include <optional>

// Kind of one piece of a rich text.
enum class TextItemType {
    text,
    plain_1,
    plain_2,
    basic_1,
    basic_2,
    basic_3,
    dark_1,
    dark_2,
    superdark,
    light,
    general,
    generalV2,
    secondary,
    secondaryV2,
    tertiary,
    green,
    error,
    success,
    hint,
    promocode,
    accent,
    url,
    email,
};

struct TextItemColor {
    TextItemType type;
    QString tag;  // marks the coloured part in a text, "@HINT@"
};

namespace TextItemTypes {
// The 18 colour kinds with their tags, in the order the colour passes run.
const QList<TextItemColor>& colors();
bool isColor(TextItemType type);
// "plain_1", "promocode".
QString name(TextItemType type);
}  // namespace TextItemTypes

inline constexpr const char* kPromocodeTag = "!code!";

// "TextItemType.plain_1".
QString toString(TextItemType type);

// One piece of a rich text.
struct TextItem {
    QString text;
    TextItemType type = TextItemType::text;
    QString args;       // empty for every piece cut from a text
    bool flag = false;  // false for every piece cut from a text

    bool operator==(const TextItem&) const = default;
    // "TextItem(text[..] type[TextItemType.text] args[])".
    QString toString() const;
};
