/*
 * Tests how DebugPayload turns named values into a tree of simple and list nodes, and how that
 * tree is filtered to text by a case-insensitive search. It also tests how WidgetDebugDataModel
 * marks matches and opens lists, and how ScreenDebugDataModel shares the matching text. Record
 * wraps a Json as a JsonSerializableModel, so put can be given a model object. names, asList and
 * asSimple read the items and cast nodes for assertions. The share test records shared files
 * through RecordingShareSheet and catches a failed write through the unhandled task error handler.
 */
#include "support/debug/debug_payload.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "recording_share_sheet.h"
#include "support/debug/screen_debug_data_model.h"
#include "support/debug/widget_debug_data_model.h"
#include "support/utils/async.h"

namespace {

// toJson returns the stored Json unchanged, so each test controls exactly what put receives.
struct Record : JsonSerializableModel {
    Json value;
    explicit Record(Json v) : value(std::move(v)) {}
    Json toJson() const override { return value; }
    QString className() const override { return QStringLiteral("Record"); }
};

QStringList names(const DebugPayload& payload) {
    QStringList list;
    for (const auto& item : payload.getItems()) list << item.name;
    return list;
}

const DebugValueList& asList(const DebugValuePtr& value) {
    // dynamic_cast on a reference throws std::bad_cast when the node is of the other kind, which
    // ends the test with an error instead of reading a wrong type.
    return dynamic_cast<const DebugValueList&>(*value);
}
const DebugValueSimple& asSimple(const DebugValuePtr& value) {
    return dynamic_cast<const DebugValueSimple&>(*value);
}

}  // namespace

TEST(DebugPayload, PutTurnsListsRecordsAndMapsIntoKeyedLists) {
    DebugPayload payload(QStringLiteral("ScreenHomeState"));
    payload.put(QStringLiteral("items"), Json::array({Record(Json{{"a", 1}, {"b", "x"}}).toJson(),
                                                      Record(Json{{"c", nullptr}}).toJson()}));
    payload.put(QStringLiteral("record"), Record(Json{{"id", 7}, {"tags", Json::array({"t"})}}));
    payload.put(QStringLiteral("none"), Json(nullptr));
    payload.put(QStringLiteral("flag"), Json(true));

    ASSERT_EQ(names(payload), (QStringList{"items", "record", "none", "flag"}));
    const auto& items = payload.getItems()[0].values;
    ASSERT_EQ(items.size(), 2u);
    // Each object in an array becomes its own list, titled with the name and a 1-based index. The
    // entry count is in braces: the first record has two keys, which gives "items_1  { 2 }".
    EXPECT_EQ(asList(items[0]).title, "items_1  { 2 }");
    EXPECT_EQ(asList(items[1]).title, "items_2  { 1 }");
    EXPECT_EQ(asSimple(asList(items[0]).children[1]).key, "b");
    EXPECT_EQ(asSimple(asList(items[0]).children[1]).value, "x");
    // A JSON null is shown as the text "null".
    EXPECT_EQ(asSimple(asList(items[1]).children[0]).value, "null");

    // A record's item holds its entries; a nested list counts its elements and keys them from 1.
    const auto& record = payload.getItems()[1].values;
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(asSimple(record[0]).key, "id");
    EXPECT_EQ(asSimple(record[0]).value, "7");
    // An array's title puts its element count in square brackets; an object's uses braces.
    EXPECT_EQ(asList(record[1]).title, "tags  [ 1 ]");
    EXPECT_EQ(asSimple(asList(record[1]).children[0]).key, "tags_1");

    // A scalar put under a name yields one simple value holding its text.
    EXPECT_EQ(asSimple(payload.getItems()[2].values[0]).value, "null");
    EXPECT_EQ(asSimple(payload.getItems()[3].values[0]).value, "true");
}

TEST(DebugPayload, PuttingANameAgainReplacesTheItemInItsPlace) {
    DebugPayload payload(QStringLiteral("Owner"));
    payload.put(QStringLiteral("a"), QStringLiteral("one"));
    payload.put(QStringLiteral("b"), QStringLiteral("two"));
    payload.put(QStringLiteral("a"), Json{{"k", "v"}, {"n", 2}});
    // Putting "a" again keeps its first position; its new object value becomes two simple entries,
    // the first keyed "k".
    ASSERT_EQ(names(payload), (QStringList{"a", "b"}));
    EXPECT_EQ(payload.getItems()[0].values.size(), 2u);
    EXPECT_EQ(asSimple(payload.getItems()[0].values[0]).key, "k");
}

TEST(DebugPayload, FilteredTextByCase) {
    DebugPayload payload(QStringLiteral("ScreenHomeState"));
    payload.put(QStringLiteral("a"), QStringLiteral("one"));
    payload.put(QStringLiteral("b"), QStringLiteral("two"));
    payload.put(QStringLiteral("order"), Json{{"sum", "10"}, {"lines", Json::array({"tea", "two cakes"})}});
    payload.put(QStringLiteral("empty"), Json::array());

    struct Case {
        const char* search;
        const char* text;
    } cases[] = {
        {"two", "\nScreenHomeState:\nb: two\nScreenHomeState:\nlines  [ 2 ]:\n\nlines_2: two cakes"},
        {"TWO", "\nScreenHomeState:\nb: two\nScreenHomeState:\nlines  [ 2 ]:\n\nlines_2: two cakes"},
        // A matching item name shares all its values, unfiltered.
        {"ord", "\nScreenHomeState:\nsum: 10\nlines  [ 2 ]:\nlines_1: tea\nlines_2: two cakes"},
        {"",
         "\nScreenHomeState:\na: one\nScreenHomeState:\nb: two\nScreenHomeState:\nsum: 10\nlines  [ 2 ]:"
         "\nlines_1: tea\nlines_2: two cakes"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(payload.toFilteredText(QString::fromUtf8(c.search)), QString::fromUtf8(c.text)) << c.search;
    }
    // A list without children gives the empty text; its title still matches.
    const DebugValueList empty(QStringLiteral("x  [ 0 ]"), {});
    // A list with no children gives empty text even for an empty search, yet its title can still
    // match, regardless of case.
    EXPECT_EQ(empty.toFilteredText(QString()), QString());
    EXPECT_TRUE(empty.containsText(QStringLiteral("X")));
}

TEST(WidgetDebugDataModel, SearchMarksAsATable) {
    DebugPayload payload(QStringLiteral("Owner"));
    payload.put(QStringLiteral("terminal"), QStringLiteral("T-1"));
    payload.put(QStringLiteral("config"), Json{{"pin", "***"}, {"group", Json{{"name", "hall"}}}});
    // An item with an empty name is expected to have showName false.
    payload.put(QString(), QStringLiteral("anonymous"));
    WidgetDebugDataModel model;
    model.setPayload(QVariant::fromValue(payload));

    const QColor red = WidgetDebugDataModel::markColor();
    const auto alpha = [](QColor c, double a) {
        c.setAlphaF(static_cast<float>(a));
        return c;
    };
    // mark is the opening span that paints a match in the mark colour.
    const QString mark = QStringLiteral("<span style=\"background-color:%1;\">").arg(red.name());
    struct Case {
        QString search;
        int item;
        QString nameHtml;
        QColor nameColor;
        QColor boxColor;
    } cases[] = {
        {"", 0, "terminal", Qt::white, Qt::transparent},
        // The item's own simple value is keyed by its name, so it matches too.
        {"term", 0, mark + "term</span>inal", Qt::white, alpha(red, 0.3)},
        {"t-1", 0, "terminal", alpha(red, 0.8), alpha(red, 0.3)},
        {"hall", 1, "config", alpha(red, 0.8), alpha(red, 0.3)},
        {"none", 1, "config", Qt::white, Qt::transparent},
    };
    for (const auto& c : cases) {
        model.setSearch(c.search);
        const QVariantMap item = model.items().at(c.item).toMap();
        EXPECT_EQ(item["nameHtml"].toString(), c.nameHtml) << c.search.toStdString();
        EXPECT_EQ(item["nameColor"].value<QColor>(), c.nameColor) << c.search.toStdString();
        EXPECT_EQ(item["boxColor"].value<QColor>(), c.boxColor) << c.search.toStdString();
    }
    EXPECT_FALSE(model.items().at(2).toMap()["showName"].toBool());

    // A list whose children hold the search stands on red; its own title's match is marked instead.
    model.setSearch(QStringLiteral("hall"));
    // Index 1 of config's values is the "group" list, after the "pin" entry.
    QVariantMap group = model.items().at(1).toMap()["values"].toList().at(1).toMap();
    EXPECT_EQ(group["titleBackground"].value<QColor>(), alpha(red, 0.3));
    // The title's spaces become no-break spaces, so "group  { 1 }" is not split across lines.
    EXPECT_EQ(group["html"].toString(), QString::fromUtf8("group\u00a0\u00a0{\u00a01\u00a0}"));
    model.setSearch(QStringLiteral("grou"));
    group = model.items().at(1).toMap()["values"].toList().at(1).toMap();
    EXPECT_EQ(group["titleBackground"].value<QColor>(), QColor(Qt::transparent));
    // When the title itself matches, the title is marked and its background stays transparent.
    EXPECT_TRUE(group["html"].toString().startsWith(mark + "grou</span>"));
    // A simple value marks every occurrence, escaped.
    EXPECT_EQ(WidgetDebugDataModel::markedHtml(QStringLiteral("a<b>a"), QStringLiteral("A")),
              mark + "a</span>&lt;b&gt;" + mark + "a</span>");
}

TEST(WidgetDebugDataModel, ListsStartClosedAndATapTogglesThem) {
    DebugPayload payload(QStringLiteral("Owner"));
    payload.put(QStringLiteral("config"), Json{{"group", Json{{"name", "hall"}, {"inner", Json{{"x", 1}}}}}});
    WidgetDebugDataModel model;
    model.setPayload(QVariant::fromValue(payload));
    // A lambda, so each check reads items() again after the latest toggle.
    const auto group = [&] { return model.items().at(0).toMap()["values"].toList().at(0).toMap(); };
    EXPECT_FALSE(group()["open"].toBool());
    // A closed list exposes no children.
    EXPECT_TRUE(group()["children"].toList().isEmpty());
    model.toggle(group()["id"].toInt());
    ASSERT_TRUE(group()["open"].toBool());
    ASSERT_EQ(group()["children"].toList().size(), 2);
    const QVariantMap inner = group()["children"].toList().at(1).toMap();
    model.toggle(inner["id"].toInt());
    EXPECT_TRUE(group()["children"].toList().at(1).toMap()["open"].toBool());
    // Closing the outer list keeps the inner one open for the next time.
    model.toggle(group()["id"].toInt());
    EXPECT_FALSE(group()["open"].toBool());
    model.toggle(group()["id"].toInt());
    // Reopening the outer list shows the inner list still open, because each list keeps its own
    // open state across toggles of its parent.
    EXPECT_TRUE(group()["children"].toList().at(1).toMap()["open"].toBool());
}

TEST(ScreenDebugDataModel, ShareWritesTheMatchingPartAndAFailedWriteGoesToTheHandler) {
    RecordingShareSheet sheet;
    DebugPayload payload(QStringLiteral("ScreenHomeState"));
    payload.put(QStringLiteral("a"), QStringLiteral("one"));
    payload.put(QStringLiteral("b"), QStringLiteral("two"));
    ScreenDebugDataModel model;
    model.setPayload(QVariant::fromValue(payload));
    EXPECT_EQ(model.title(), "ScreenHomeState");
    model.onSearchChanged(QStringLiteral("TWO"));
    // The search text is stored in lower case, so "TWO" becomes "two".
    EXPECT_EQ(model.searchText(), "two");

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("debug.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A longer old file is written first, so the check below shows the share replaces the
        // whole file instead of leaving old bytes at its end.
        old.write("an earlier, longer share that must not remain");
    }
    model.onShareTap();
    ASSERT_EQ(sheet.files, QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the matching part is written: the same text toFilteredText gives for "two".
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "\nScreenHomeState:\nb: two");
    file.close();

    // A folder in the file's place cannot be written: the handler gets the error, nothing is shared.
    std::vector<QString> errors;
    // The handler collects error texts so the failed write can be counted; it is cleared with an
    // empty function afterwards.
    setUnhandledTaskErrorHandler([&](std::exception_ptr error) { errors.push_back(errorText(error)); });
    QFile::remove(path);
    QDir().mkpath(path);
    model.onShareTap();
    QDir(path).removeRecursively();
    setUnhandledTaskErrorHandler({});
    EXPECT_EQ(errors.size(), 1u);
    // The sheet still holds only the first file, since the failed write shared nothing.
    EXPECT_EQ(sheet.files.size(), 1);
}
