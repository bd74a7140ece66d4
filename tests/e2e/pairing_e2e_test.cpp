/*
 * Runs the display binary with a pairing payload on its command line against an in-process fake
 * back end, and checks the HTTP requests it makes. A settings file points all three base URLs at
 * the fake, and HOME and the XDG directories point into a temporary folder. The test waits until a
 * task is created, stops the binary, then checks that the token, connect and task requests came in
 * that order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "peers/fake_back_end.h"

namespace {
// Checks the condition, then runs the Qt event loop for up to 50 ms between checks. This lets the
// fake back end, which lives on this thread, answer the display's requests. Returns false once
// `limitMs` has passed, e.g. after about 30000 ms below.
bool spinUntil(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
}  // namespace

// The display started with a pairing payload on the command line asks for a token, connects and
// creates its subscribe task at the fake back end. (The broker is not part of this test.)
TEST(PairingE2E, StartPayloadLeadsToTokenConnectAndSubscribeTask) {
    FakeBackEnd backEnd;
    ASSERT_TRUE(backEnd.start());
    // Matches the `auth_password` the settings file gives the display.
    backEnd.password = QStringLiteral("e2e-pass#1");
    backEnd.createdTaskStatus = 0;

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString settingsPath = home.filePath("settings.json");
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray::fromStdString(Json{{"auth_base_url", backEnd.baseUrl().toStdString()},
                                                  {"payloads_base_url", backEnd.baseUrl().toStdString()},
                                                  {"terminals_base_url", backEnd.baseUrl().toStdString()},
                                                  {"auth_password", "e2e-pass#1"},
                                                  {"fallback_settings_pin", "1111"}}
                                                 .dump()));
    settings.close();
    // The file holds the password, so it is narrowed to owner read and write before the display
    // reads it.
    settings.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The `pos-1` terminal and the `ovra-plugin` component come back in the task route checked
    // below.
    const Json payload{{"connection", {{"terminal_id", "pos-1"}, {"component_name", "ovra-plugin"}}},
                       {"terminal_info",
                        {{"terminal", {{"id", "t-1"}, {"name", "Касса 1"}}},
                         {"terminal_group", {{"id", "g-1"}, {"name", "Зал"}}},
                         {"restaurant", {{"name", "Ромашка"}, {"company_name", "ООО"}, {"address", "ул. 1"}}}}}};

    QProcess display;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMENO_DISPLAY_SETTINGS", settingsPath);
    // With the home and the XDG folders in the temporary directory, the run neither reads nor
    // writes the user's own configuration, data or cache.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    display.setProcessEnvironment(env);
    display.setProcessChannelMode(QProcess::MergedChannels);
    // The compact dump has no blanks outside strings, so the split breaks only inside "Касса 1"
    // and "ул. 1". That gives three arguments, which the display must join again.
    display.start(QStringLiteral(LUMENO_BINARY),
                  QString::fromStdString(payload.dump()).split(QLatin1Char(' ')));
    ASSERT_TRUE(display.waitForStarted(10000));

    const bool reached = spinUntil([&] { return !backEnd.requestsOf(FakeBackEnd::Route::createTask).isEmpty(); }, 30000);
    // The output is read and the process is killed before the assertion. A failing ASSERT returns
    // at once, and this order still stops the binary and keeps its output for the message.
    const QByteArray output = display.readAll();
    display.kill();
    display.waitForFinished(5000);
    ASSERT_TRUE(reached) << backEnd.requestLines().join("\n").toStdString() << "\n" << output.right(4000).toStdString();

    const QStringList lines = backEnd.requestLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "POST /realms/master/protocol/openid-connect/token");
    // The connect path carries the display's own terminal id, so only its two ends are checked.
    EXPECT_TRUE(lines[1].startsWith("PUT /api/v1/terminals/")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("/components/lumeno-app/connect")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "POST /api/v1/terminals/pos-1/components/ovra-plugin/tasks");
    // Polls of the task may follow; nothing else.
    for (int i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "GET /api/v1/tasks/task-1");
    const auto connect = backEnd.requestsOf(FakeBackEnd::Route::connect).first();
    // The connect request must carry the access token from the first request.
    EXPECT_EQ(connect.header("Authorization"), "Bearer access-1");
    const auto task = backEnd.requestsOf(FakeBackEnd::Route::createTask).first().json();
    EXPECT_EQ(task["method"], "lumeno_subscribe");
    EXPECT_EQ(task["payload"]["component_key"], "lumeno-app");
}
