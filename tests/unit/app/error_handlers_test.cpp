/*
 * Checks the two ways an uncaught error reaches the handlers: an exception escaping a task started
 * with spawn, and one passed straight to ErrorHandlers::onToolkitError. Each case must give
 * exactly one logged line, read back through InstalledErrorHandlers, and exactly one boot line
 * tagged with the error's kind.
 */
#include "app/error_handlers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "installed_error_handlers.h"

namespace {
class ErrorHandlersTest : public ::testing::Test {
protected:
    // di is a shared container, so it is reset after each test.
    void TearDown() override { di.reset(); }
    QStringList loggedLines() const { return handlers.loggedLines(); }

    InstalledErrorHandlers handlers;
    QStringList& bootLines = handlers.bootLines;
};
}  // namespace

TEST_F(ErrorHandlersTest, AnErrorOfADetachedTaskIsLoggedAndTheProcessGoesOn) {
    // The co_return makes the lambda a coroutine, so the throw surfaces through the task that
    // spawn runs instead of at the call itself.
    spawn([]() -> Task<void> {
        throw std::runtime_error("lost in a task");
        co_return;
    }());
    const QStringList logged = loggedLines();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QRegularExpression(" \\[E\\] Unhandled error: lost in a task\n")))
        << logged[0].toStdString();
    EXPECT_FALSE(logged[0].contains("[ErrorHandlers")) << "the handler writes without a caller prefix";
    ASSERT_EQ(bootLines.size(), 1);
    EXPECT_TRUE(bootLines[0].contains("] PlatformError: lost in a task\n"));
}

TEST_F(ErrorHandlersTest, AToolkitErrorIsLoggedWithItsStackAndWrittenAsABootLine) {
    ErrorHandlers::onToolkitError(std::make_exception_ptr(std::logic_error("broken view")));
    const QStringList logged = loggedLines();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("Unhandled error: broken view\n"));
    EXPECT_GT(logged[0].count(QLatin1Char('\n')), 1) << "a stack follows the error";
    ASSERT_EQ(bootLines.size(), 1);
    EXPECT_TRUE(bootLines[0].contains("] ToolkitError: broken view\n"));
}
