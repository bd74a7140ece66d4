/*
 * Checks that JsonSerializableModel turns a subclass's toJson result into compact text, prefixes
 * that text with className for toString, and compares two models by that text alone.
 */
#include "support/libs/json_models/json_serializable_model.h"

#include <gtest/gtest.h>

namespace {

class Point : public JsonSerializableModel {
public:
    int x = 0;
    // The expected text shows keys kept in insertion order and non-ASCII text written unescaped.
    Json toJson() const override { return Json{{"x", x}, {"label", "точка"}}; }
    QString className() const override { return QStringLiteral("Point"); }
};

// Marker differs from Point only in className, so any equality between them cannot depend on the
// class.
class Marker : public JsonSerializableModel {
public:
    int x = 0;
    Json toJson() const override { return Json{{"x", x}, {"label", "точка"}}; }
    QString className() const override { return QStringLiteral("Marker"); }
};

}  // namespace

TEST(JsonSerializableModel, TextFormAndEqualityByJsonText) {
    Point point;
    point.x = 3;
    EXPECT_EQ(point.toJsonString(), QStringLiteral(R"({"x":3,"label":"точка"})"));
    EXPECT_EQ(point.toString(), QStringLiteral(R"(Point: {"x":3,"label":"точка"})"));

    // Records of different classes with the same JSON text are equal.
    Marker marker;
    marker.x = 3;
    EXPECT_TRUE(point == marker);
    marker.x = 4;
    EXPECT_FALSE(point == marker);
}
