/*
 * Checks ViewTreeDump::snapshot, which turns a window's item tree into JSON holding a sequence
 * number, the window size and a list of items. The first test builds a QML scene with a clipping
 * parent, an item that runs out of the window, a hidden ancestor and a fully transparent ancestor.
 * It also has unnamed items and opacity set on two levels, and it checks which items are listed,
 * in what order, and with which rectangles, colours and opacities. The second test checks that the
 * pooled rows of a ListView that reuses its items are left out. Both tests read the JSON back
 * through two helpers: one finds an item by name, the other turns x, y, w and h into a rectangle.
 */
#include "app/tools/view_tree_dump.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

// Returns the first item with a matching name, or an empty object; the tests use the empty object
// to check that an item is absent.
QJsonObject itemNamed(const QJsonDocument& snapshot, const QString& name) {
    for (const auto& value : snapshot.object().value("items").toArray()) {
        if (value.toObject().value("name").toString() == name) return value.toObject();
    }
    return {};
}

// Missing keys read as 0.
QRectF rectOf(const QJsonObject& object) {
    return {object.value("x").toDouble(), object.value("y").toDouble(), object.value("w").toDouble(),
            object.value("h").toDouble()};
}

TEST(ViewTreeDump, VisibleNamedOrTextItemsWithTheirWindowRectanglesAndWhatClippingLeaves) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Positions are relative to the parent. The clipped text sits at 10+40 and 20+5 in the window,
    // and its clipping parent ends at x 60.
    component.setData(R"(
        import QtQuick
        Window {
            width: 200; height: 100
            Item {
                x: 10; y: 20; width: 50; height: 30; clip: true
                Text { objectName: "clipped"; x: 40; y: 5; width: 40; height: 10; text: "Итого" }
            }
            Item { objectName: "outside"; x: 150; y: 90; width: 100; height: 20 }
            Item { objectName: "hidden"; visible: false; width: 10; height: 10
                   Text { objectName: "hiddenChild"; text: "x" } }
            Item { opacity: 0; width: 10; height: 10; Text { objectName: "transparentChild"; text: "y" } }
            Item { width: 5; height: 5 }
            Text { x: 1; y: 2; text: "без имени" }
            Item { opacity: 0.5
                   Text { objectName: "faded"; color: "#80102030"; opacity: 0.5; text: "—150" } }
        }
    )",
                      QUrl());
    // The window is owned here. A null result fails the test and prints the component's errors.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();

    // The sequence number passed in is echoed back as sequence.
    const QJsonDocument snapshot = ViewTreeDump::snapshot(window.get(), 7);
    EXPECT_EQ(snapshot.object().value("sequence").toInt(), 7);
    EXPECT_EQ(snapshot.object().value("window").toObject(), (QJsonObject{{"w", 200}, {"h", 100}}));

    const QJsonObject clipped = itemNamed(snapshot, "clipped");
    EXPECT_EQ(clipped.value("text").toString(), QStringLiteral("Итого"));
    // The window rectangle is the parent's offset plus the item's own: (10+40, 20+5) = (50, 25),
    // at 40 by 10. The drawn part is cut at the parent's right edge, x 60, which leaves a width of
    // 10.
    EXPECT_EQ(rectOf(clipped), QRectF(50, 25, 40, 10));
    EXPECT_EQ(rectOf(clipped.value("drawn").toObject()), QRectF(50, 25, 10, 10));

    const QJsonObject outside = itemNamed(snapshot, "outside");
    // The drawn rectangle is not cut to the window: this item runs from x 150 to 250 in a window
    // 200 wide, yet keeps its full size.
    EXPECT_EQ(rectOf(outside.value("drawn").toObject()), QRectF(150, 90, 100, 20));
    EXPECT_FALSE(outside.contains("color")) << "only texts carry their colour";

    // A text's colour with its alpha, and the opacity its ancestors leave it.
    const QJsonObject faded = itemNamed(snapshot, "faded");
    EXPECT_EQ(faded.value("color").toString(), QStringLiteral("#80102030"));
    // Opacity multiplies down the tree, so the parent's 0.5 times the text's own 0.5 gives 0.25.
    // The colour keeps its own alpha and is not folded into that figure.
    EXPECT_DOUBLE_EQ(faded.value("opacity").toDouble(), 0.25);

    // An invisible ancestor, or one at opacity 0, removes its whole subtree from the list.
    for (const char* absent : {"hidden", "hiddenChild", "transparentChild"}) {
        EXPECT_TRUE(itemNamed(snapshot, absent).isEmpty()) << absent;
    }
    // Unnamed items count only with a text.
    QStringList texts;
    for (const auto& value : snapshot.object().value("items").toArray()) {
        texts << value.toObject().value("name").toString() + "|" + value.toObject().value("text").toString();
    }
    // Items are listed in tree order. The unnamed clipping parent and the unnamed 5 by 5 item have
    // no text, so they are missing. The unnamed text is listed with an empty name.
    EXPECT_EQ(texts, (QStringList{"clipped|Итого", "outside|", "|без имени", "faded|—150"}));
}

// A list that reuses its rows keeps those that left its view in a pool, visible but not drawn: they
// are not in the tree.
TEST(ViewTreeDump, AListsPooledRowsAreLeftOut) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Window {
            width: 100; height: 60
            ListView {
                objectName: "list"
                anchors.fill: parent
                clip: true
                cacheBuffer: 0
                reuseItems: true
                model: 50
                delegate: Text { required property int index; height: 20; text: "row " + index }
            }
        }
    )",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    // The window must be shown so the list lays out its rows. positionViewAtEnd then scrolls to
    // the last rows.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* list = window->findChild<QQuickItem*>("list");
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");

    // Collects the texts of the listed rows and sorts them, so the comparison does not depend on
    // where the rows sit in the tree.
    const auto rows = [&] {
        QStringList found;
        for (const auto& value : ViewTreeDump::snapshot(window.get(), 1).object().value("items").toArray()) {
            const QString text = value.toObject().value("text").toString();
            if (text.startsWith("row ")) found << text;
        }
        found.sort();
        return found;
    };
    // The rows at the end are laid out by the next polish; those of the start went to the pool.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows().contains("row 47"); }));
    // The view is 60 high and holds three rows of 20, rows 47 to 49. With cacheBuffer 0 no extra
    // rows are built, so any other row listed would be one from the pool.
    EXPECT_EQ(rows(), (QStringList{"row 47", "row 48", "row 49"}));
}

}  // namespace
