/*
 * Tests for the route table: adding rows, turning a row into a navigator spec, replacing a row by
 * name, and looking up names that were never added. SetUp registers the logger, and TearDown
 * resets di so the next test builds a new one. errorLines reads the error-level messages from the
 * captured console output, so a test can check that a lookup logged or stayed silent.
 */
#include "app/app_routes.h"

#include <gtest/gtest.h>

#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"

namespace {
class AppRoutesTest : public ::testing::Test {
protected:
    void SetUp() override { registerLogger(false); }
    void TearDown() override { di.reset(); }

    // Keeps only messages at error level, in the order they were captured; the tests check for
    // none or for an exact count.
    static QStringList errorLines() {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            if (entry.entry.level == LogLevel::error) lines << entry.entry.message;
        }
        return lines;
    }
};
}  // namespace

TEST_F(AppRoutesTest, ARouteBecomesANavigatorRouteWithItsTransitionsDuration) {
    using Transition = ToolsRoute::Transition;
    struct Case {
        const char* name;
        Transition transition;
        int duration;
    };
    // Each transition brings its own duration: None gives 0, Fade 200 and Slide 300.
    const Case cases[] = {
        {"test_first_page", Transition::None, 0},
        {"test_fading", Transition::Fade, 200},
        {"test_sliding", Transition::Slide, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl page(QStringLiteral("qrc:/test/") + QLatin1String(c.name) + QStringLiteral(".qml"));
        AppRoutes::add({{QLatin1String(c.name), page, c.transition}});
        // The properties passed to spec end up in page.properties, which is why value reads back
        // as 7.
        const auto spec = AppRoutes::spec(QLatin1String(c.name), {{QStringLiteral("value"), 7}});
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->name, QLatin1String(c.name));
        EXPECT_EQ(spec->page.source, page);
        EXPECT_EQ(spec->page.properties.value("value").toInt(), 7);
        EXPECT_EQ(spec->transition, c.transition);
        EXPECT_EQ(spec->duration, c.duration);
        // Every spec built here is opaque, whatever its transition.
        EXPECT_TRUE(spec->opaque);
    }
    EXPECT_TRUE(errorLines().isEmpty());
}

// The first row has no transition and the second has Slide, so the check on transition shows the
// second row replaced the first entirely.
TEST_F(AppRoutesTest, ARowReplacesTheRowOfTheSameName) {
    AppRoutes::add({{QStringLiteral("test_replaced"), QUrl(QStringLiteral("qrc:/test/A.qml"))}});
    AppRoutes::add({{QStringLiteral("test_replaced"), QUrl(QStringLiteral("qrc:/test/B.qml")),
                     ToolsRoute::Transition::Slide}});
    const auto route = AppRoutes::find(QStringLiteral("test_replaced"));
    ASSERT_TRUE(route);
    EXPECT_EQ(route->page, QUrl(QStringLiteral("qrc:/test/B.qml")));
    EXPECT_EQ(route->transition, ToolsRoute::Transition::Slide);
}

TEST_F(AppRoutesTest, AnUnknownRouteGivesNothingAndIsLoggedAsAnError) {
    EXPECT_FALSE(AppRoutes::find(QStringLiteral("test_unknown")));
    EXPECT_FALSE(AppRoutes::spec(QStringLiteral("test_unknown")));
    const QStringList lines = errorLines();
    // One failed find and one failed spec give two error lines, one per lookup.
    ASSERT_EQ(lines.size(), 2);
    for (const auto& line : lines)
        EXPECT_TRUE(line.endsWith(QLatin1String("No page is registered for the route [test_unknown]")))
            << line.toStdString();
}
