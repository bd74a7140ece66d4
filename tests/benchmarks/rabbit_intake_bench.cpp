// Time from publishing the large context on the private broker to EventAppContextChanged in a listening
// ServiceRabbit: the broker hop, the client's worker thread, the hand-over to the loop, decoding, the
// filters and the context service. The publisher is a second rabbitmq-c connection in this process, so
// no process is started per message. One message is in flight at a time. Prints the median and the
// 99th percentile; the target is a 99th percentile of at most 2 ms.
#include <simdjson.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "amqp_publisher.h"
#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "broker_listener_services.h"
#include "configs/config_product.h"
#include "rabbit_broker.h"
#include "support/app/app_identity.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "test_paths.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The first 50 round trips are run but not recorded, so connecting, first allocations and cold
// caches stay out of the percentiles.
constexpr int warmUp = 50;
// 1000 kept samples: with percentile's index rule the 99th percentile is sorted[990], so nine
// slower samples lie above it.
constexpr int measured = 1000;

// Every setup error or timeout ends the run here with status 1 and a one-line reason on stderr.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "rabbit_intake_bench: %s\n", what);
    std::exit(1);
}

// Wraps the context as the payload of an lm_update_context task addressed to ownId, inside a
// create_task envelope. created_at is stamped at each call in UTC with milliseconds, a
// fixed-length text, so every body built here has the same size.
QByteArray message(const Json& context, const QString& ownId) {
    const Json data{
        {"id", "bench"},
        {"terminal_id", ownId.toStdString()},
        {"component_key", "lumeno-app"},
        {"relative_expiration", 60},
        {"method", "lm_update_context"},
        {"payload", context},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
    return QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
}

// Nearest rank by truncation: index = floor(share × n), clamped to n − 1. For n = 1000, 0.5 gives
// 500, 0.9 gives 900 and 0.99 gives 990; a share of 1.0 would give 1000, clamped to 999. `sorted`
// must not be empty.
double percentile(const std::vector<double>& sorted, double share) {
    const size_t index =
        std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())));
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
    // A private home and XDG directories keep the app's settings, data and logs out of the user's.
    // They are removed with `home` when main returns.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lumeno-bench-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // The runtime directory is made owner-only (0700), as XDG requires of it.
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    applyAppIdentity();

    RabbitBroker broker;
    QString error;
    if (!broker.start(&error)) fail(error.toUtf8().constData());

    QFile file(fixturesPath(QStringLiteral("context_large.json")));
    if (!file.open(QIODevice::ReadOnly)) fail("cannot open the large context fixture");
    const QByteArray text = file.readAll();
    // Parsed once; every message below reuses it.
    const Json context = Json::parse(text.constBegin(), text.constEnd());
    // This point of sale becomes the connection's terminal_id in the payload below, so the payload
    // and the contexts name the same terminal.
    const QString pointOfSale = QString::fromStdString(context.at("terminalId").get<std::string>());

    registerBrokerListenerServices();

    const QString ownId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The same id is the local terminal, the queue prefix and each message's terminal_id.
    di.get<ServiceTerminals>()->localTerminalId = ownId;
    RootPayload root;
    root.secondsLeft = 1;
    root.payload = PayloadData::fromJson(
        Json{{"connection", {{"terminal_id", pointOfSale.toStdString()}, {"component_name", "ovra-plugin"}}},
             {"terminal_info",
              {{"terminal", {{"id", "t"}, {"name", "n"}}},
               {"terminal_group", {{"id", "g"}, {"name", "n"}}},
               {"restaurant", {{"name", "r"}, {"company_name", "c"}, {"address", "a"}}}}}});
    di.get<ServicePayloads>()->setData(root);

    const QString queue = ownId + QStringLiteral("-lumeno-app");
    if (!broker.declareQueue(queue)) fail("cannot declare the queue");
    RabbitMQConfig config;
    config.host = broker.host();
    config.port = QString::number(broker.port());
    config.vhost = broker.vhost();
    config.user = broker.user();
    config.password = broker.password();
    // Blocks until the service is listening, so no message is published before a consumer exists.
    awaitTask(di.get<ServiceRabbit>()->startListen(config));

    // Both values are written by the handler on the event loop's thread and read by this loop
    // after processEvents, on that same thread.
    int events = 0;
    SteadyClock::time_point receivedAt;
    auto subscriber =
        di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>([&](const EventAppContextChanged&) {
            receivedAt = SteadyClock::now();
            ++events;
        });

    AmqpPublisher publisher(broker);
    const QByteArray queueName = queue.toUtf8();
    std::vector<double> latenciesMs;
    latenciesMs.reserve(measured);
    for (int i = 0; i < warmUp + measured; ++i) {
        const QByteArray body = message(context, ownId);
        // The count before publishing; the wait below ends only when this message's event has
        // raised it.
        const int before = events;
        // Taken before publish, so the publish call itself is part of each latency.
        const auto publishedAt = SteadyClock::now();
        publisher.publish(queueName, body);
        QElapsedTimer waited;
        waited.start();
        while (events == before) {
            if (waited.elapsed() > 5000) fail("a context did not arrive within 5 s");
            // Sleeps until events arrive, at most 5 ms at a time, so the 5 s limit is checked
            // regularly.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        if (i >= warmUp) {
            latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(receivedAt - publishedAt).count());
        }
    }

    std::vector<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "rabbit intake of %d contexts of %lld bytes (body %lld bytes), publish -> EventAppContextChanged:\n",
        measured, static_cast<long long>(text.size()),
        static_cast<long long>(message(context, ownId).size()));
    std::printf("  median %.3f ms   p90 %.3f ms   p99 %.3f ms   max %.3f ms   (target p99 <= 2 ms: %s)\n",
                percentile(sorted, 0.5), percentile(sorted, 0.9), percentile(sorted, 0.99), sorted.back(),
                percentile(sorted, 0.99) <= 2.0 ? "met" : "NOT met");
    // The yardstick: simdjson's DOM parse of the same body, on this machine, in this run.
    const QByteArray body = message(context, ownId);
    simdjson::dom::parser parser;
    constexpr int parses = 2000;
    // One parser is reused, so after the first parse its buffers exist; the average over 2000
    // parses is mostly parsing.
    const auto parseStart = SteadyClock::now();
    for (int i = 0; i < parses; ++i) {
        simdjson::dom::element root;
        if (parser.parse(body.constData(), static_cast<size_t>(body.size())).get(root) != simdjson::SUCCESS)
            fail("simdjson refused the body");
    }
    const double parseUs =
        std::chrono::duration<double, std::micro>(SteadyClock::now() - parseStart).count() / parses;
    // p99 in ms × 1000 gives microseconds. For example, 1.5 ms against a 30 µs parse prints 50x.
    std::printf("  yardstick: simdjson DOM parse of the same body %.1f us (p99 / parse = %.0fx)\n", parseUs,
                percentile(sorted, 0.99) * 1000.0 / parseUs);
    const auto health = di.get<ServiceConnectionHealth>();
    std::printf("  messages %lld, contexts applied %lld, decode errors %lld\n",
                static_cast<long long>(health->rabbitMessages),
                static_cast<long long>(health->contextUpdates),
                static_cast<long long>(health->rabbitDecodeErrors));

    // Unsubscribes, then stops the listener while the broker still runs, then clears the
    // container, and stops the broker last.
    subscriber.reset();
    awaitTask(di.get<ServiceRabbit>()->onDispose());
    di.reset();
    broker.stop();
    return 0;
}
