/*
 * Tests App::start end to end by capturing the boot logger's stdout lines, with startUi replaced
 * by a counter. A virtual clock and a recording crash reporter let the tests decide when timeouts
 * and the crash-reporting runner fire. stepLines keeps only the STEP_OK and STEP_FAIL lines, which
 * the tests use to check the order of steps and their outcomes. Some tests reset di between starts
 * because a second start cannot register Config again.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

#include "app/app.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/service_payloads.h"
#include "app/tools/boot_logger.h"
#include "app/translate.h"
#include "await.h"
#include "configs/config_product.h"
#include "recording_crash_reporting.h"
#include "support/app/di.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Strips the "[BOOT +Nms] " prefix so a line such as "[BOOT +12ms] BOOT_START" compares as
        // "BOOT_START"; returning true reports the write as done.
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            lines << QString::fromUtf8(line).trimmed().remove(
                QRegularExpression(QStringLiteral("^\\[BOOT \\+\\d+ms\\] ")));
            return true;
        });
        App::startUi = [this] { ++uiStarts; };
        // Cleared so a payload parsed in an earlier test cannot satisfy this test's null checks.
        App::startPayloadData.reset();
    }
    void TearDown() override {
        BootLogger::instance().resetForTesting();
        // Puts the real UI start back so the counter does not outlive the fixture.
        App::startUi = AppUi::start;
        di.reset();
    }
    Task<void> start(QStringList args) {
        return App::start(std::make_shared<ConfigProduct>(DeploymentSettings{}), std::move(args));
    }
    QStringList stepLines() const { return lines.filter(QRegularExpression("^(STEP_OK|STEP_FAIL) ")); }

    VirtualClock clock;
    // readyAtOnce and pendingRunner let a test hold back crash reporting and run its runner later.
    RecordingCrashReporting crashReporting;
    QStringList lines;
    int uiStarts = 0;
};
}  // namespace

TEST_F(AppStartTest, RunsEveryStepInOrderAndStartsTheUiOnce) {
    const QString payload = QStringLiteral(
        R"({"connection": {"terminal_id": "t1", "component_name": "plugin"}, "terminal_info": {)"
        R"("terminal": {"id": "a", "name": "Касса 1"}, "terminal_group": {"id": "g", "name": "Зал"}, )"
        R"("restaurant": {"name": "R", "company_name": "C", "address": "A"}}})");
    // The JSON is split on spaces into several arguments, and the test still expects it to be
    // parsed, so start has to accept a payload spread over the arguments.
    awaitTask(start(payload.split(QLatin1Char(' '))));
    const QStringList expectedInit = {"register_config",
                                      "widgets_binding",
                                      "setupDI",
                                      "package_info",
                                      "error_handlers",
                                      "device_ui_flags",
                                      "app_support_init",
                                      "log_version",
                                      "fullscreen_ensure_initialized",
                                      "fullscreen_set_true",
                                      "progress_dialog_provider",
                                      "translate_init",
                                      "build_config_init",
                                      "assets_init",
                                      "figma_init",
                                      "auth_init",
                                      "device_init",
                                      "device_get_name",
                                      "payloads_init",
                                      "terminals_init",
                                      "app_context_init",
                                      "connection_health_init",
                                      "debug_flags",
                                      "cache_manager",
                                      "init",
                                      "parse_payload",
                                      "apply_start_payload",
                                      "crash_reporting_init_and_start_ui"};
    QStringList names;
    // The step name is the second space-separated word, the one after STEP_OK or STEP_FAIL.
    for (const auto& line : stepLines()) names << line.section(QLatin1Char(' '), 1, 1);
    // The list must match exactly, so any added, removed or reordered step has to be mirrored
    // here.
    EXPECT_EQ(names, expectedInit);
    EXPECT_EQ(lines.first(), "BOOT_START");
    EXPECT_TRUE(lines[1].startsWith("App.start BEGIN args=")) << lines[1].toStdString();
    EXPECT_EQ(lines.last(), "App.start COMPLETE");
    EXPECT_TRUE(lines.contains("App.init COMPLETE"));
    EXPECT_TRUE(lines.contains("crash reporting app runner -> start UI"));
    EXPECT_EQ(uiStarts, 1);
    ASSERT_TRUE(App::startPayloadData);
    EXPECT_EQ(App::startPayloadData->connection.terminalId, "t1");
    // Stored as the pairing with one second left.
    const auto& stored = di.get<ServicePayloads>()->rootPayload();
    ASSERT_TRUE(stored);
    // A payload given at start is stored as a pairing with one second left.
    EXPECT_EQ(stored->secondsLeft, 1);
    EXPECT_EQ(stored->payload, *App::startPayloadData);
    di.get<ServicePayloads>()->clear();
}

TEST_F(AppStartTest, ArgumentsThatAreNotAPayloadSkipTheApplyStep) {
    // Empty arguments, plain words, a JSON array, an empty connection and an empty terminal_info
    // all fail to parse, so none of them reaches apply_start_payload.
    for (const QStringList& args :
         {QStringList{}, QStringList{"not", "json"}, QStringList{"[1,2]"},
          QStringList{R"({"connection": {}})"},
          QStringList{R"({"connection": {"terminal_id": "t1"}, "terminal_info": {}})"}}) {
        lines.clear();
        // di is reset for each case because register_config fails once Config is already
        // registered.
        di.reset();
        awaitTask(start(args));
        EXPECT_TRUE(lines.filter("apply_start_payload").isEmpty()) << args.join(' ').toStdString();
        EXPECT_EQ(lines.last(), "App.start COMPLETE");
        EXPECT_FALSE(App::startPayloadData);
    }
}

TEST_F(AppStartTest, CrashReportingLateOrNeverStillStartsTheUiExactlyOnce) {
    // With readyAtOnce off, the crash reporter keeps its runner pending instead of running it.
    crashReporting.readyAtOnce = false;
    bool done = false;
    auto run = [&]() -> Task<void> {
        co_await start({});
        done = true;
    };
    auto task = run();
    // Nothing happens at 29 seconds; the fallback fires at 30, logs the failed crash-reporting
    // step and starts the UI itself.
    clock.advance(29s);
    EXPECT_FALSE(done);
    EXPECT_EQ(uiStarts, 0);
    clock.advance(1s);
    EXPECT_TRUE(done);
    EXPECT_EQ(uiStarts, 1);
    EXPECT_EQ(lines.filter("STEP_FAIL crash_reporting_init_and_start_ui").size(), 1);
    EXPECT_EQ(lines.filter("STEP_OK start_ui_fallback_after_crash_reporting_fail").size(), 1);
    // Crash reporting becomes ready after the fallback: no second UI.
    ASSERT_TRUE(crashReporting.pendingRunner);
    // Running the late runner after the fallback must not start a second UI.
    crashReporting.pendingRunner();
    EXPECT_EQ(uiStarts, 1);
}

TEST_F(AppStartTest, AStepThatMayNotFailEndsTheStart) {
    // A Config already in di makes register_config fail. That step is fatal, so start throws, logs
    // FATAL and never starts the UI or logs COMPLETE.
    di.registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings{}));  // register_config fails
    EXPECT_THROW(awaitTask(start({})), std::logic_error);
    EXPECT_EQ(lines.filter("STEP_FAIL register_config").size(), 1);
    EXPECT_EQ(lines.filter("App.start FATAL error=").size(), 1);
    EXPECT_EQ(uiStarts, 0);
    EXPECT_TRUE(lines.filter("App.start COMPLETE").isEmpty());
}

TEST_F(AppStartTest, DebugFlagsStepStoresTheFlagAndReleasesTheLock) {
    awaitTask(start({}));
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK debug_flags ")).size(), 1);
    auto debug = di.get<ServiceZarvinDebug>();
    // After a start the debug flag reads as enabled, and it can still be switched off afterwards.
    EXPECT_TRUE(debug->isDebugEnabled());
    debug->setDebugEnabled(false);  // as the home screen does
    EXPECT_FALSE(debug->isDebugEnabled());
}

TEST_F(AppStartTest, TranslateInitReadsTheTableAndAMissingTableDoesNotStopTheStart) {
    awaitTask(start({}));
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK translate_init ")).size(), 1);

    lines.clear();
    di.reset();
    // A missing asset makes translate_init fail. The start goes on to build_config_init and the
    // UI, so uiStarts reaches 2 over both starts in this test.
    Translate::assetPath = QStringLiteral(":/assets/absent.txt");
    awaitTask(start({}));
    // Restored straight after the start, so a failed expectation below cannot leave the wrong path
    // for later tests.
    Translate::assetPath = TranslatorService::defaultPath;
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_FAIL translate_init ")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK build_config_init ")).size(), 1);
    EXPECT_EQ(lines.last(), "App.start COMPLETE");
    EXPECT_EQ(uiStarts, 2);
}

// main's handling: the loop that follows a start. A guard ends a loop nobody else would end.
TEST_F(AppStartTest, AFailedStartEndsTheProcessWithStatusOne) {
    // The guard exits with 99 after five seconds, so a loop that no one ends shows up as 99
    // instead of hanging the test.
    auto exec = [](Task<void> start) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        return App::exec(std::move(start));
    };

    // A step that may not fail fails before the loop runs.
    di.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings{}));
    EXPECT_EQ(exec(start({})), 1);
    EXPECT_EQ(uiStarts, 0);

    // A start that fails while the loop runs.
    Completer<void> late;
    // Failing the completer from a zero-delay timer makes the failure arrive only after the loop
    // has started.
    QTimer::singleShot(0,
                       [late]() mutable { late.fail(std::make_exception_ptr(std::runtime_error("late"))); });
    EXPECT_EQ(exec([](Future<void> outcome) -> Task<void> { co_await outcome; }(late.future())), 1);

    // A start that succeeds leaves the loop running until the window closes.
    di.reset();
    // Exiting with 0 stands in for closing the window; exec returns the loop's own status.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(exec(start({})), 0);
    EXPECT_EQ(uiStarts, 1);
}
