#include <QRegularExpression>

#include "installed_error_handlers.h"
#include "ui/ui_fixture.h"

namespace {
QStringList printed;

void recordPrint(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("qml")) printed << message;
}

// The root frame with the entry point's handlers installed, as after the boot step "error_handlers".
class QmlErrorsTest : public RootFrameTest {
protected:
    void SetUp() override {
        previousHandler = qInstallMessageHandler(recordPrint);
        RootFrameTest::SetUp();
    }
    void TearDown() override {
        RootFrameTest::TearDown();
        qInstallMessageHandler(previousHandler);
        printed.clear();
    }
    QStringList loggedErrors() const {
        return handlers.loggedLines().filter(QStringLiteral("Unhandled error: "));
    }

    InstalledErrorHandlers handlers;
    QStringList& bootLines = handlers.bootLines;
    QtMessageHandler previousHandler = nullptr;
};
}  // namespace

TEST_F(QmlErrorsTest, ScriptErrorsAndFailedComponentsReachTheToolkitHandler) {
    struct Case {
        const char* page;
        QStringList expected;  // each: file and error text
    };
    const std::vector<Case> cases = {
        {"ScriptErrorPage.qml",
         {"ScriptErrorPage.qml:5: ReferenceError: missingName is not defined",
          "ScriptErrorPage.qml:10: Error: thrown by the view"}},
        {"BrokenPage.qml", {"BrokenPage.qml:4:1: NoSuchType is not a type"}},
        {"MissingPage.qml", {"MissingPage.qml: No such file or directory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const auto loggedBefore = loggedErrors().size();
        bootLines.clear();
        printed.clear();
        auto result = capture(AppUi::navigatorKey()->push(fixturePage(c.page)));
        settle(300);

        // The engine hands over its reports in batches; a batch is one error.
        const QStringList logged = loggedErrors().mid(loggedBefore);
        const QStringList toolkitLines = bootLines.filter(QStringLiteral("] ToolkitError: "));
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_EQ(toolkitLines.size(), logged.size()) << bootLines.join('\n').toStdString();
        for (const QString& text : c.expected) {
            EXPECT_EQ(logged.join('\n').count(text), 1) << text.toStdString();
            EXPECT_EQ(toolkitLines.join('\n').count(text), 1) << text.toStdString();
            EXPECT_EQ(printed.filter(text).size(), 1) << "the engine's own print stays";
        }
        // A stack follows the error.
        EXPECT_TRUE(logged.first().contains(QRegularExpression("Unhandled error: file:[^\n]+\n.+\n")));

        // The failed page is still a route: the back action closes it and answers the push.
        QTest::keyClick(window(), Qt::Key_Escape);
        processEvents();
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(AppUi::navigatorKey()->count(), 1);
    }
}
