/*
 * Turns JSON values into a tree of simple and list debug values, keeps them by name in a payload,
 * and filters that tree by a case-insensitive search. parseValue recurses through arrays and
 * objects, and put unwraps the top list so that an item's values are its direct children. A search
 * runs from item to value to child: toFilteredText asks each item for its matching values and then
 * asks each value for its text. When the item's name already matched, it passes an empty search
 * down, so every value is shared whole.
 */
#include "support/debug/debug_payload.h"

#include <algorithm>

namespace {
bool holds(const QString& text, const QString& search) {
    return text.contains(search, Qt::CaseInsensitive);
}

// Strings come out without quotes and null comes out as the word null. Numbers and booleans go
// through dump, which replaces invalid UTF-8 instead of throwing. For example, 3.5 gives "3.5" and
// true gives "true".
QString scalarText(const Json& value) {
    if (value.is_null()) return QStringLiteral("null");
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}
}  // namespace

bool DebugValueSimple::containsText(const QString& search) const {
    return search.isEmpty() || holds(key, search) || holds(value, search);
}

QString DebugValueSimple::toFilteredText(const QString& search) const {
    return containsText(search) ? key + QStringLiteral(": ") + value : QString();
}

bool DebugValueList::containsText(const QString& search) const {
    if (search.isEmpty() || holds(title, search)) return true;
    return std::any_of(children.begin(), children.end(),
                       [&](const DebugValuePtr& child) { return child->containsText(search); });
}

// A list does not test the search against itself; its children decide. Each child adds a line
// break, even when its own text is empty. An empty list gives the empty text even when its title
// matches.
QString DebugValueList::toFilteredText(const QString& search) const {
    if (children.empty()) return {};
    QString text = title + QLatin1Char(':');
    for (const auto& child : children) text += QLatin1Char('\n') + child->toFilteredText(search);
    return text;
}

bool DebugItem::nameContains(const QString& search) const {
    return !search.isEmpty() && holds(name, search);
}

std::vector<DebugValuePtr> DebugItem::getFilteredValues(const QString& search) const {
    if (search.isEmpty() || holds(name, search)) return values;
    std::vector<DebugValuePtr> found;
    std::copy_if(values.begin(), values.end(), std::back_inserter(found),
                 [&](const DebugValuePtr& value) { return value->containsText(search); });
    return found;
}

// Array elements take the key with a 1-based suffix: "ids" holding [7, 8] gives children "ids_1"
// and "ids_2" under the title "ids  [ 2 ]". Object entries keep their own keys under "key  { n }".
// The recursion goes as deep as the JSON nesting.
DebugValuePtr DebugPayload::parseValue(const QString& key, const Json& value) {
    std::vector<DebugValuePtr> children;
    if (value.is_array()) {
        int index = 0;
        for (const auto& element : value) {
            children.push_back(parseValue(key + QLatin1Char('_') + QString::number(++index), element));
        }
        return std::make_shared<DebugValueList>(
            key + QStringLiteral("  [ ") + QString::number(children.size()) + QStringLiteral(" ]"),
            std::move(children));
    }
    if (value.is_object()) {
        for (const auto& [entryKey, entry] : value.items()) {
            children.push_back(parseValue(QString::fromStdString(entryKey), entry));
        }
        return std::make_shared<DebugValueList>(
            key + QStringLiteral("  { ") + QString::number(children.size()) + QStringLiteral(" }"),
            std::move(children));
    }
    return std::make_shared<DebugValueSimple>(key, scalarText(value));
}

void DebugPayload::put(const QString& name, const Json& value) {
    // The top-level list is unwrapped. Putting {"a":1,"b":2} under "user" gives an item "user"
    // with the two simple values a and b, not one list titled "user  { 2 }". A scalar becomes a
    // single value keyed by the name.
    const DebugValuePtr parsed = parseValue(name, value);
    DebugItem item{name, {}};
    if (const auto* list = dynamic_cast<const DebugValueList*>(parsed.get())) {
        item.values = list->children;
    } else {
        item.values = {parsed};
    }
    const auto same = std::find_if(items_.begin(), items_.end(),
                                   [&](const DebugItem& existing) { return existing.name == name; });
    // Replacing in place keeps the item's position. Names compare exactly, case included.
    if (same != items_.end()) {
        *same = std::move(item);
    } else {
        items_.push_back(std::move(item));
    }
}

QString DebugPayload::toFilteredText(const QString& search) const {
    QString text;
    for (const auto& item : items_) {
        const auto values = item.getFilteredValues(search);
        if (values.empty()) continue;
        // Every item that has matches opens with a line naming the payload's owner, not the item.
        text += QLatin1Char('\n') + owner_ + QLatin1Char(':');
        // A matching name shares its values whole.
        const QString inner = item.nameContains(search) ? QString() : search;
        for (const auto& value : values) text += QLatin1Char('\n') + value->toFilteredText(inner);
    }
    return text;
}
