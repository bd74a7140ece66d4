/*
 * Turns a debug payload into the nested QVariant maps the widget draws, rebuilding them in full
 * after every change of payload, search or open list. rebuild walks the items and their values.
 * valueRow recurses into a list's children only while that list is open, and it records each list
 * it visits in lists_, so the list's index there becomes the id a tap hands back to toggle. Open
 * lists are remembered by pointer, so setting a new payload forgets them.
 */
#include "support/debug/widget_debug_data_model.h"

#include <algorithm>

void WidgetDebugDataModel::setPayload(const QVariant& payload) {
    payload_ = payload.value<DebugPayload>();
    // The open set holds pointers into the old payload, so it is emptied before the rebuild.
    expandedLists_.clear();
    emit payloadChanged();
    rebuild();
}

void WidgetDebugDataModel::setSearch(const QString& search) {
    if (search_ == search) return;
    search_ = search;
    emit searchChanged();
    rebuild();
}

void WidgetDebugDataModel::toggle(int listId) {
    // Ids are only meaningful for the last rebuild; any id outside lists_ is ignored.
    if (listId < 0 || listId >= static_cast<int>(lists_.size())) return;
    const DebugValue* list = lists_.at(static_cast<size_t>(listId));
    // erase returns the count removed: zero means the list was closed, so it is inserted instead.
    if (!expandedLists_.erase(list)) expandedLists_.insert(list);
    rebuild();
}

namespace {
// Rich text folds runs of blanks; the list titles keep their two.
QString escaped(const QString& text) {
    // Escaping runs first so that the no-break spaces and <br> tags added afterwards are not
    // escaped themselves.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char(' '), QChar(0x00A0));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}
}  // namespace

QString WidgetDebugDataModel::markedHtml(const QString& text, const QString& search) {
    const QString open = QStringLiteral("<span style=\"background-color:%1;\">").arg(markColor().name());
    QString html;
    qsizetype from = 0;
    // An empty search would match at every position, so the loop is skipped and the whole text is
    // escaped plainly.
    if (!search.isEmpty()) {
        for (qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(search, from, Qt::CaseInsensitive)) {
            html += escaped(text.mid(from, at - from)) + open + escaped(text.mid(at, search.size())) +
                    QStringLiteral("</span>");
            // The marked part is taken from the text, so it keeps the text's own case. Example:
            // text "abab", search "B": a match at 1 gives "a" plus a marked "b" and sets from to
            // 2; a match at 3 does the same and sets from to 4; the tail mid(4) is empty.
            from = at + search.size();
        }
    }
    return html + escaped(text.mid(from));
}

QVariantMap WidgetDebugDataModel::valueRow(const DebugValuePtr& value) {
    QVariantMap row;
    if (const auto* simple = dynamic_cast<const DebugValueSimple*>(value.get())) {
        row[QStringLiteral("kind")] = QStringLiteral("simple");
        row[QStringLiteral("html")] = markedHtml(simple->key + QStringLiteral(": ") + simple->value, search_);
        return row;
    }
    // Any value that is not simple is treated as a list.
    const auto* list = static_cast<const DebugValueList*>(value.get());
    // Ids count lists in visit order across the whole rebuild, and the children of closed lists
    // are never visited, so opening a list renumbers the lists after it.
    const int id = static_cast<int>(lists_.size());
    lists_.push_back(list);
    // childrenHold is false whenever the title itself holds the search, so a list's title never
    // gets both the marks and the tinted background.
    const bool titleHolds = !search_.isEmpty() && list->title.contains(search_, Qt::CaseInsensitive);
    const bool childrenHold =
        !search_.isEmpty() && !titleHolds &&
        std::any_of(list->children.begin(), list->children.end(),
                    [&](const DebugValuePtr& child) { return child->containsText(search_); });
    const bool open = isOpen(list);
    row[QStringLiteral("kind")] = QStringLiteral("list");
    row[QStringLiteral("id")] = id;
    row[QStringLiteral("open")] = open;
    row[QStringLiteral("html")] = markedHtml(list->title, titleHolds ? search_ : QString());
    row[QStringLiteral("titleBackground")] =
        childrenHold ? withAlpha(markColor(), 0.3) : QColor(Qt::transparent);
    QVariantList children;
    if (open) {
        // Children are built only for an open list; a closed list still reports hidden matches
        // through titleBackground.
        for (const auto& child : list->children) children << valueRow(child);
    }
    row[QStringLiteral("children")] = children;
    return row;
}

void WidgetDebugDataModel::rebuild() {
    // Ids restart at zero on every rebuild, so the previous list pointers are dropped.
    lists_.clear();
    QVariantList items;
    for (const auto& item : payload_.getItems()) {
        const bool nameHolds = item.nameContains(search_);
        const bool valuesHold = !search_.isEmpty() &&
                                std::any_of(item.values.begin(), item.values.end(),
                                            [&](const DebugValuePtr& v) { return v->containsText(search_); });
        QVariantMap row;
        row[QStringLiteral("name")] = item.name;
        row[QStringLiteral("showName")] = !item.name.isEmpty();
        row[QStringLiteral("nameHtml")] = markedHtml(item.name, nameHolds ? search_ : QString());
        // The name takes the mark colour only when some value holds the search and the name does
        // not.
        row[QStringLiteral("nameColor")] =
            !nameHolds && valuesHold ? withAlpha(markColor(), 0.8) : textColor();
        row[QStringLiteral("boxColor")] = valuesHold ? withAlpha(markColor(), 0.3) : QColor(Qt::transparent);
        QVariantList values;
        for (const auto& value : item.values) values << valueRow(value);
        row[QStringLiteral("values")] = values;
        items << row;
    }
    // The rows are replaced whole, and itemsChanged fires on every rebuild even if nothing
    // differs.
    items_ = items;
    emit itemsChanged();
}
