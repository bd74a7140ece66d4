// Decoding the 200-line order fixture into AppContext, beside plain parses of the same text: simdjson's
// DOM parse is the yardstick (goal: the decode within ten times it), nlohmann's parse is what the
// decode used to stand on. The listener figure is one broker message through ServiceRabbit::onMessage
// on the loop: decode, filters, log lines and the context service, without the broker hop.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "app/models/app_context.h"
#include "app/services/service_rabbit.h"
#include "broker_listener_services.h"
#include "support/libs/json_models/json_document.h"
#include "test_paths.h"

namespace {

const std::string& fixture() {
    static const std::string text = [] {
        QFile file(fixturesPath(QStringLiteral("context_large.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open the large context fixture\n");
            std::abort();
        }
        return file.readAll().toStdString();
    }();
    return text;
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const std::string& text = fixture();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = fixture();
    for (auto _ : state) {
        Json json = Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The decode as the listener runs it: simdjson parse, then the strict readers.
void BM_DecodeAppContext(benchmark::State& state) {
    const std::string& text = fixture();
    JsonDocument document;
    for (auto _ : state) {
        const auto root = document.parse(text);
        AppContext context = AppContext::fromJson(JsonObjectReader(JsonValueRef(*root)));
        benchmark::DoNotOptimize(context);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The decode over nlohmann, as before simdjson (still the path for texts simdjson refuses).
void BM_DecodeAppContextNlohmann(benchmark::State& state) {
    const std::string& text = fixture();
    for (auto _ : state) {
        AppContext context = AppContext::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(context);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The record building alone, from an already parsed value.
void BM_ReadRecordsOnly(benchmark::State& state) {
    JsonDocument document;
    const auto root = document.parse(fixture());
    for (auto _ : state) {
        AppContext context = AppContext::fromJson(JsonObjectReader(JsonValueRef(*root)));
        benchmark::DoNotOptimize(context);
    }
}

void BM_ListenerOnMessage(benchmark::State& state) {
    registerBrokerListenerServices();
    const Json context = Json::parse(fixture());
    di.get<ServiceTerminals>()->localTerminalId = QStringLiteral("own-1");
    pairWithPointOfSale();
    Json data{{"id", "bench"},
              {"terminal_id", "own-1"},
              {"component_key", "lumeno-app"},
              {"relative_expiration", 60},
              {"method", "lm_update_context"},
              {"payload", context}};
    data["payload"]["terminalId"] = "pos-1";
    const QByteArray body = QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
    const auto rabbit = di.get<ServiceRabbit>();
    for (auto _ : state) rabbit->onMessage(body);
    if (di.get<ServiceConnectionHealth>()->contextUpdates != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("a context was not applied");
    }
    di.reset();
}

}  // namespace

BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAppContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAppContextNlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListenerOnMessage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lumeno-bench-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
