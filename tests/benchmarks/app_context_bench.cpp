// Decoding the 200-line order fixture into AppContext, beside a plain JSON parse of the same text.
// The decode includes the parse, so "decode / parse" is the whole cost of reading a broker payload
// relative to parsing alone.
#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdio>

#include "app/models/app_context.h"

namespace {

const std::string& fixture() {
    static const std::string text = [] {
        QFile file(QStringLiteral(LUMENO_FIXTURES_DIR "/context_large.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open the large context fixture\n");
            std::abort();
        }
        return file.readAll().toStdString();
    }();
    return text;
}

void BM_PlainJsonParse(benchmark::State& state) {
    const std::string& text = fixture();
    for (auto _ : state) {
        Json json = Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeAppContext(benchmark::State& state) {
    const std::string& text = fixture();
    for (auto _ : state) {
        AppContext context = AppContext::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(context);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The record building alone, from an already parsed value.
void BM_ReadRecordsOnly(benchmark::State& state) {
    const Json json = Json::parse(fixture());
    for (auto _ : state) {
        AppContext context = AppContext::fromJson(json);
        benchmark::DoNotOptimize(context);
    }
}

}  // namespace

BENCHMARK(BM_PlainJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAppContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
