// The real display against a private broker and the fake back end, offscreen, measured from outside:
// peak memory idle and with the 200-line order, publish -> frame on screen for the large context, the
// CPU the idle slideshow takes (alone, and under a context a second), and memory over a soak at one context
// per second. Prints figures and their goals; asserts nothing about them. Exits non-zero only when the
// display does not come up or does not stay up.
//
//   display_bench                       everything, with a 60 s soak
//   display_bench --soak-seconds 3600   the hour by hand
//   display_bench --soak-only --soak-seconds 20   what CI runs
//   DISPLAY_BENCH_WRAPPER="heaptrack -o /tmp/display" display_bench --soak-only   under a profiler
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

#include "amqp_publisher.h"
#include "await.h"
#include "context_task.h"
#include "display_environment.h"
#include "edge_png.h"
#include "peers/fake_back_end.h"
#include "rabbit_broker.h"
#include "support/libs/json_models/json_serializable_model.h"
#include "test_paths.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Reports to stderr and ends the whole run with status 1; each setup step that cannot go on uses
// it.
[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "display_bench: %s\n", what.toUtf8().constData());
    std::exit(1);
}

// Fixtures are read and parsed whole; an unreadable file stops the run.
Json fixture(const char* name) {
    QFile file(fixturesPath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("no fixture ") + QLatin1String(name));
    return Json::parse(file.readAll().toStdString());
}

// Nearest-rank pick from a sorted copy: with 200 values, 0.99 gives index 198 and 0.5 gives index
// 100, and the min keeps a share of 1.0 on the last element. Needs at least one value, which
// publishToFrame checks before calling.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[index];
}

// One value of /proc/<pid>/status in MB ("VmRSS", "VmHWM").
double statusMb(qint64 pid, const char* field) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // The multiline anchor matches the field at the start of its own line, e.g. "VmRSS:   51200
    // kB" becomes 50.0 MB.
    const QRegularExpression pattern(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                     QRegularExpression::MultilineOption);
    const auto match = pattern.match(QString::fromLatin1(file.readAll()));
    // -1 marks a missing process or field, and prints as -1.0 in the reports.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// User plus system CPU time of a process, in seconds.
double cpuSeconds(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = file.readAll();
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    // Both times are in clock ticks; dividing by ticks per second gives seconds, e.g. 250 ticks at
    // 100 Hz is 2.5 s.
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// An 800×600 picture in one colour with a darker rectangle inset 100 px, encoded as PNG.
QByteArray pngPicture(QColor colour) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(100, 100, 600, 400, colour.darker(150));
    painter.end();
    return pngBytes(image);
}

// Drives one display process: setUp, startDisplay and waitUntilConsuming come first, then the
// measurements, and tearDown last. Every measurement reads the display's /proc entries or the
// frame times its stdout reports.
class Bench {
public:
    bool setUp();
    void startDisplay();
    void waitUntilConsuming();
    void idleMemory();
    void slideshowCpu();
    void publishToFrame(int count);
    void soak(int seconds);
    bool displayRunning() const { return display.state() == QProcess::Running; }
    void tearDown();

private:
    QByteArray contextMessage(Json context) const;
    // Publishes and waits for the frame that follows; the latency in ms, or none after 3 s.
    std::optional<double> publishAndWaitForFrame(const Json& context);
    void readOutput();
    Json largeContext(int variant) const;

    QTemporaryDir home;
    RabbitBroker broker;
    FakeBackEnd backEnd;
    QHttpServer pictures;
    quint16 picturesPort = 0;
    std::unique_ptr<AmqpPublisher> publisher;
    QString ownId;
    QString queue;
    QString settingsPath;
    QProcess display;
    // Bytes of stdout after the last newline, kept until the rest of the line arrives.
    QByteArray pendingOutput;
    std::deque<std::int64_t> frames;  // CONTEXT_FRAME steady-clock times, ns
    // The parsed large fixture with terminalId set, copied and varied by largeContext.
    Json large;
};

bool Bench::setUp() {
    if (!home.isValid()) fail(QStringLiteral("no temporary folder"));
    QString error;
    if (!broker.start(&error)) fail(QStringLiteral("broker: ") + error);
    if (!backEnd.start()) fail(QStringLiteral("the fake back end did not start"));
    backEnd.password = QStringLiteral("bench-pass");
    backEnd.createdTaskStatus = 1;  // the point of sale takes the subscription at once: no progress overlay
    // The connect answer points the display at the private broker; the port goes over as a string.
    backEnd.connectAnswer["rabbit_mq_config"] = Json{{"user", broker.user().toStdString()},
                                                     {"password", broker.password().toStdString()},
                                                     {"vhost", broker.vhost().toStdString()},
                                                     {"host", "127.0.0.1"},
                                                     {"port", QString::number(broker.port()).toStdString()}};
    // Pictures for the slideshow, served on loopback.
    static const QList<QByteArray> png{pngPicture(QColor(200, 80, 40)), pngPicture(QColor(40, 120, 200)),
                                       pngPicture(QColor(60, 160, 60))};
    pictures.route(QStringLiteral("/promo/<arg>.png"),
                   [](int index) { return QHttpServerResponse("image/png", png.value(index % png.size())); });
    // listen returns 0 on failure, which the next line checks.
    picturesPort = pictures.listen(QHostAddress::LocalHost);
    if (!picturesPort) fail(QStringLiteral("the picture server did not start"));

    ownId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The preferences below hand the display ownId as its terminal id, and waitUntilConsuming
    // later waits for a consumer on this queue.
    queue = ownId + QStringLiteral("-lumeno-app");
    if (!broker.declareQueue(queue)) fail(QStringLiteral("cannot declare the queue"));
    if (!writePrivateFile(home.filePath("data/lumeno/lumeno-display/preferences.json"),
                          QByteArray::fromStdString(
                              Json{{"ServiceTerminals.keyTerminalId", ownId.toStdString()}}.dump()))) {
        fail(QStringLiteral("cannot write the preferences"));
    }
    settingsPath = home.filePath("settings.json");
    const std::string base = backEnd.baseUrl().toStdString();
    // All three service URLs point at the fake back end.
    if (!writePrivateFile(settingsPath, QByteArray::fromStdString(Json{{"auth_base_url", base},
                                                                       {"payloads_base_url", base},
                                                                       {"terminals_base_url", base},
                                                                       {"auth_password", "bench-pass"},
                                                                       {"fallback_settings_pin", "1111"}}
                                                                      .dump()))) {
        fail(QStringLiteral("cannot write the settings"));
    }
    publisher = std::make_unique<AmqpPublisher>(broker);
    large = fixture("context_large.json");
    // Every large context published later carries this terminal id.
    large["terminalId"] = "pos-1";
    return true;
}

void Bench::startDisplay() {
    const Json payload = pairingPayloadOfPos1();
    auto env = displayEnvironment(home);
    // A platform set by the caller wins; otherwise the display runs offscreen.
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMENO_DISPLAY_SETTINGS", settingsPath);
    env.insert("LUMENO_FRAME_PROBE", "1");
    display.setProcessEnvironment(env);
    display.setProcessChannelMode(QProcess::SeparateChannels);
    // stderr goes to the file named by DISPLAY_BENCH_STDERR, or is discarded.
    display.setStandardErrorFile(qEnvironmentVariable("DISPLAY_BENCH_STDERR", QProcess::nullDevice()));
    QObject::connect(&display, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    // DISPLAY_BENCH_WRAPPER runs the display under a profiler ("heaptrack -o /tmp/display"); the
    // figures read from /proc are then the wrapper's.
    QStringList command = qEnvironmentVariable("DISPLAY_BENCH_WRAPPER").split(u' ', Qt::SkipEmptyParts);
    command << displayBinary() << QString::fromStdString(payload.dump());
    // With a wrapper, its first word becomes the program and the display binary an argument;
    // without one, the binary is started directly.
    display.start(command.takeFirst(), command);
    if (!display.waitForStarted(10000)) fail(QStringLiteral("the display did not start"));
}

void Bench::readOutput() {
    pendingOutput += display.readAllStandardOutput();
    qsizetype end;
    // Handles any number of complete lines per read and leaves a partial one for the next read.
    while ((end = pendingOutput.indexOf('\n')) >= 0) {
        const QByteArray line = pendingOutput.left(end);
        pendingOutput.remove(0, end + 1);
        // "CONTEXT_FRAME " is 14 characters, so the rest of the line is the frame time in
        // nanoseconds.
        if (line.startsWith("CONTEXT_FRAME ")) frames.push_back(line.mid(14).toLongLong());
    }
}

void Bench::waitUntilConsuming() {
    // A profiler slows the start down by far.
    const int limitMs = qEnvironmentVariableIsEmpty("DISPLAY_BENCH_WRAPPER") ? 120000 : 600000;
    // Done when the broker lists a consumer tag equal to the queue name.
    if (!spinUntil([&] { return broker.consumerTags(queue).contains(queue); }, limitMs)) {
        fail(QStringLiteral("the display did not start consuming its queue"));
    }
    spinUntil([] { return false; }, 2000);  // let the start settle
}

QByteArray Bench::contextMessage(Json context) const {
    return contextTaskMessage(ownId, std::move(context));
}

// The large context with one line renamed and the order number changed, so that each is a new view.
Json Bench::largeContext(int variant) const {
    Json context = large;
    context["order"]["number"] = std::to_string(1000 + variant);
    context["order"]["orderItems"][0]["primary"]["name"] = "Борщ " + std::to_string(variant);
    return context;
}

std::optional<double> Bench::publishAndWaitForFrame(const Json& context) {
    // The body is built before the clock starts, so only the publish and what follows it count.
    const QByteArray body = contextMessage(context);
    // Clearing first means only frames reported after this publish can end the wait.
    frames.clear();
    const auto publishedAt = SteadyClock::now();
    publisher->publish(queue.toUtf8(), body);
    if (!spinUntil([&] { return !frames.empty(); }, 3000)) return std::nullopt;
    // The display's nanosecond count is taken as a steady_clock time in this process, so the
    // difference only holds while both share one monotonic clock.
    const auto frameAt = SteadyClock::time_point(std::chrono::nanoseconds(frames.front()));
    return std::chrono::duration<double, std::milli>(frameAt - publishedAt).count();
}

void Bench::idleMemory() {
    // A 2 s pause before reading memory.
    spinUntil([] { return false; }, 2000);
    std::printf("idle, paired, no context yet: peak RSS %.1f MB (goal <= 60 MB), RSS now %.1f MB\n",
                statusMb(display.processId(), "VmHWM"), statusMb(display.processId(), "VmRSS"));
}

void Bench::slideshowCpu() {
    Json idle = fixture("context_small.json");
    idle["terminalId"] = "pos-1";
    idle["orderOpened"] = false;
    // An idle context: no order, orderOpened false, and three promo pictures from the loopback
    // server.
    idle.erase("order");
    Json images = Json::array();
    for (int i = 0; i < 3; ++i) {
        images.push_back(
            QStringLiteral("http://127.0.0.1:%1/promo/%2.png").arg(picturesPort).arg(i).toStdString());
    }
    idle["greetingPromoImages"] = images;
    if (!publishAndWaitForFrame(idle)) std::printf("slideshow: no frame after the idle context\n");
    // A 3 s pause before the timing starts.
    spinUntil([] { return false; }, 3000);  // pictures loaded, first slide shown
    const qint64 pid = display.processId();
    constexpr int seconds = 18;  // three slide changes
    // The CPU share is CPU seconds over wall seconds: 0.18 s used in 18 s prints 1.00 %.
    const double before = cpuSeconds(pid);
    const auto start = SteadyClock::now();
    spinUntil([] { return false; }, seconds * 1000);
    const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const double used = cpuSeconds(pid) - before;
    std::printf("idle slideshow: %.2f %% of a core over %.0f s (goal <= 2 %%)\n", 100.0 * used / wall, wall);

    // The same slideshow while the point of sale sends a context a second with a large order not yet
    // opened: what the home screen builds behind the slideshow costs at every one.
    const double busyBefore = cpuSeconds(pid);
    const auto busyStart = SteadyClock::now();
    for (int i = 0; i < seconds; ++i) {
        Json context = largeContext(i);
        context["orderOpened"] = false;
        context["greetingPromoImages"] = images;
        publisher->publish(queue.toUtf8(), contextMessage(context));
        // Deadlines count from busyStart, so a late round doesn't push the later ones back; 1100
        // ms caps each wait.
        const auto next = busyStart + std::chrono::seconds(i + 1);
        spinUntil([&] { return SteadyClock::now() >= next; }, 1100);
    }
    const double busyWall = std::chrono::duration<double>(SteadyClock::now() - busyStart).count();
    std::printf(
        "idle slideshow, a context a second (%zu-line order not opened): %.2f %% of a core over %.0f s\n",
        large["order"]["orderItems"].size(), 100.0 * (cpuSeconds(pid) - busyBefore) / busyWall, busyWall);
}

void Bench::publishToFrame(int count) {
    std::vector<double> latencies;
    int missed = 0;
    // Five extra rounds warm up first and are neither timed nor counted as missed.
    for (int i = 0; i < count + 5; ++i) {
        const auto latency = publishAndWaitForFrame(largeContext(i));
        // A 100 ms gap between contexts.
        spinUntil([] { return false; }, 100);
        if (i < 5) continue;  // warm-up
        if (latency) {
            latencies.push_back(*latency);
        } else {
            ++missed;
        }
    }
    if (latencies.empty()) {
        std::printf("publish -> frame: no frame seen\n");
        return;
    }
    // With 200 latencies, p99 is the 199th smallest.
    const double p99 = percentile(latencies, 0.99);
    std::printf(
        "publish -> frame on screen, large context (%zu lines), %zu contexts: p50 %.2f ms, p90 %.2f ms, "
        "p99 %.2f ms, max %.2f ms (goal p99 <= 16 ms)%s\n",
        large["order"]["orderItems"].size(), latencies.size(), percentile(latencies, 0.5),
        percentile(latencies, 0.9), p99, *std::max_element(latencies.begin(), latencies.end()),
        missed ? qPrintable(QStringLiteral(", %1 without a frame").arg(missed)) : "");
    // Read after the run, so peak RSS covers the handling of the large contexts.
    std::printf(
        "with the 200-line order: peak RSS %.1f MB (goal <= 80 MB), RSS now %.1f MB (anonymous %.1f MB, "
        "files %.1f MB, shared %.1f MB)\n",
        statusMb(display.processId(), "VmHWM"), statusMb(display.processId(), "VmRSS"),
        statusMb(display.processId(), "RssAnon"), statusMb(display.processId(), "RssFile"),
        statusMb(display.processId(), "RssShmem"));
}

void Bench::soak(int seconds) {
    const qint64 pid = display.processId();
    std::vector<std::pair<double, double>> samples;  // seconds since start, RSS MB
    const auto start = SteadyClock::now();
    // Stops early if the display exits; each round publishes one context, waits out its second and
    // samples RSS.
    for (int i = 0; i < seconds && displayRunning(); ++i) {
        publisher->publish(queue.toUtf8(), contextMessage(largeContext(i)));
        const auto next = start + std::chrono::seconds(i + 1);
        spinUntil([&] { return SteadyClock::now() >= next; }, 1100);
        samples.emplace_back(std::chrono::duration<double>(SteadyClock::now() - start).count(),
                             statusMb(pid, "VmRSS"));
    }
    if (!displayRunning()) {
        // samples.size() counts the completed seconds.
        std::printf("soak: the display ended after %zu s\n", samples.size());
        return;
    }
    // Least-squares slope over the second half, when the caches have filled.
    const size_t from = samples.size() / 2;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = from; i < samples.size(); ++i) {
        const auto [x, y] = samples[i];
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // Ordinary least-squares slope in MB per second, or 0 with fewer than two points; multiplied
    // by 3600 below, it reads in MB per hour.
    const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0.0;
    std::printf(
        "soak of %d s at one large context per second: RSS %.1f MB at the start, %.1f MB at the end, "
        "peak %.1f MB; slope over the second half %.2f MB/h (goal <= 0.1 MB/h)\n",
        seconds, samples.front().second, samples.back().second, statusMb(pid, "VmHWM"), slope * 3600.0);
}

void Bench::tearDown() {
    if (display.state() != QProcess::NotRunning) {
        // Killed rather than asked to quit, then given up to 5 s to finish.
        display.kill();
        display.waitForFinished(5000);
    }
    // The publisher goes before the queue and the broker it uses.
    publisher.reset();
    broker.deleteQueue(queue);
    broker.stop();
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, since the platform plugin is chosen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool soakOnly = arguments.contains(QStringLiteral("--soak-only"));
    int soakSeconds = 60;
    if (const auto at = arguments.indexOf(QStringLiteral("--soak-seconds"));
        at >= 0 && at + 1 < arguments.size()) {
        // A value that isn't a number parses as 0.
        soakSeconds = arguments[at + 1].toInt();
    }

    Bench bench;
    // setUp returns only after every step succeeded; any failure has already exited.
    bench.setUp();
    bench.startDisplay();
    bench.waitUntilConsuming();
    if (!soakOnly) {
        bench.idleMemory();
        bench.slideshowCpu();
        bench.publishToFrame(200);
    }
    bench.soak(soakSeconds);
    // Read before tearDown, which kills the display.
    const bool up = bench.displayRunning();
    bench.tearDown();
    if (!up) std::printf("the display did not stay up\n");
    // Of the measurements, only whether the display stayed up affects the exit status.
    return up ? 0 : 1;
}
