/*
 * Tests the connection health service's periodic summary line. Counters and last-event stamps
 * gathered over a 30 minute window are logged as one line. The counters then start again from
 * zero, while the stamps carry over. The fixture sets the virtual clock's wall time to a fixed
 * moment so the stamps in the line are predictable. summaries() collects every cached log line
 * that holds the summary header.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "app/services/service_connection_health.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;

class ConnectionHealthTest : public ::testing::Test {
protected:
    // Qt::LocalTime makes the stamp print as 12:00:00 in the machine's own zone, with .123456 from
    // the added microseconds.
    void SetUp() override {
        di.reset();
        registerLogger(false);
        // A fixed local wall time with microseconds.
        clock.setWallTime(Clock::WallTime(std::chrono::seconds(
                              QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch())) +
                          123456us);
    }
    void TearDown() override { di.reset(); }
    static QStringList summaries() {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const auto& line : entry.lines) {
                if (line.contains(QStringLiteral("Сводка состояния подключения"))) lines << line;
            }
        }
        return lines;
    }
    void advance(std::chrono::milliseconds by) { clock.advance(by); }

    VirtualClock clock;
};

TEST_F(ConnectionHealthTest, SummaryLineAfter30MinutesThenAQuietWindow) {
    ServiceConnectionHealth health;
    // init arms the periodic summary that the clock advances below bring due.
    health.init();
    health.markRabbitConnected();
    // Events after this advance carry stamps one second after the connect stamp.
    advance(1000ms);
    health.markRabbitDisconnected();
    health.markRabbitError(QStringLiteral("boom"));
    health.markRabbitMessageReceived();
    health.markRabbitMessageReceived();
    health.markRabbitDecodeError(QStringLiteral("bad"));
    // Ignore reasons and subscribe sources are each counted per value and listed as value:count
    // pairs.
    health.markRabbitIgnored(QStringLiteral("старое_сообщение"));
    health.markRabbitIgnored(QStringLiteral("несовпадение_payload_terminal"));
    health.markRabbitIgnored(QStringLiteral("старое_сообщение"));
    health.markContextUpdated(std::nullopt);
    health.markSubscribeSuccess(QStringLiteral("rabbit_consumer_done"));
    health.markSubscribeSuccess(QStringLiteral("таймер"));
    health.markSubscribeSuccess(QStringLiteral("rabbit_consumer_done"));
    health.markReconnectFailed(QStringLiteral("x"), QStringLiteral("таймер"));
    health.markReconnectScheduled(1, 2s, QStringLiteral("таймер"));
    // 1000ms plus 30min minus 1000ms makes exactly 30 minutes since init, so the first summary is
    // due now.
    advance(30min - 1000ms);

    ASSERT_EQ(summaries().size(), 1);
    // Reconnect failures and schedules are counted apart from subscribe errors, which stay at 0
    // with a null stamp.
    const QString expected =
        "Сводка состояния подключения окноМинут[30] rabbitПодключенСейчас[false] rabbitПодключения[1] "
        "rabbitОтключения[1] rabbitОшибки[1] rabbitСообщения[2] обновленияКонтекста[1] "
        "ошибкиДекодированияRabbit[1] subscribeУспех[3] subscribeОшибки[0] reconnectОшибки[1] "
        "reconnectЗапланировано[1] игнорыПоПричинам[старое_сообщение:2,несовпадение_payload_terminal:1] "
        "subscribeУспехПоИсточнику[rabbit_consumer_done:2,таймер:1] subscribeОшибкиПоИсточнику[-] "
        "последнееПодключениеRabbit[2024-05-01T12:00:00.123456] "
        "последнееОтключениеRabbit[2024-05-01T12:00:01.123456] "
        "последняяОшибкаRabbit[2024-05-01T12:00:01.123456] "
        "последнееОбновлениеКонтекста[2024-05-01T12:00:01.123456] "
        "последнийУспехSubscribe[2024-05-01T12:00:01.123456] последняяОшибкаSubscribe[null]";
    EXPECT_TRUE(summaries().first().endsWith(expected)) << summaries().first().toStdString();

    // The second window saw no events: every counter is 0 and every list is "-", but the last
    // connect stamp carries over.
    advance(30min);
    ASSERT_EQ(summaries().size(), 2);
    EXPECT_TRUE(summaries().last().contains(
        "окноМинут[30] rabbitПодключенСейчас[false] rabbitПодключения[0] rabbitОтключения[0] rabbitОшибки[0] "
        "rabbitСообщения[0] обновленияКонтекста[0] ошибкиДекодированияRabbit[0] subscribeУспех[0] "
        "subscribeОшибки[0] reconnectОшибки[0] reconnectЗапланировано[0] игнорыПоПричинам[-] "
        "subscribeУспехПоИсточнику[-] subscribeОшибкиПоИсточнику[-] "
        "последнееПодключениеRabbit[2024-05-01T12:00:00.123456]"));

    // Disposal writes the elapsed whole minutes and stops the timer.
    advance(7min + 59s);
    health.onDispose();
    ASSERT_EQ(summaries().size(), 3);
    // 7 minutes 59 seconds gives 7 whole minutes.
    EXPECT_TRUE(summaries().last().contains("окноМинут[7]"));
    advance(60min);
    // No further summary appears after disposal, even an hour later.
    EXPECT_EQ(summaries().size(), 3);
}

TEST_F(ConnectionHealthTest, StampsWithoutMicrosecondsHaveThreeFractionDigits) {
    // Removing 123456us and adding 5000us leaves exactly 5 ms past the second, which prints as
    // .005 with three digits instead of six.
    clock.setWallTime(clock.now() - 123456us + 5000us);
    ServiceConnectionHealth health;
    health.markRabbitConnected();
    EXPECT_TRUE(health.summaryLine().contains("последнееПодключениеRabbit[2024-05-01T12:00:00.005]"));
}

}  // namespace
