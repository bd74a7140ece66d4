#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"

// One logD call through the registered logger: in-memory output only, then with the file output on.
// The file case measures the caller's cost (queueing); the writes themselves run on the writer thread.

static void BM_LogDebugToMemory(benchmark::State& state) {
    di.reset();
    registerLogger(false);
    const QString message = QStringLiteral("order 42 updated: 3 dishes, total 1250.50");
    for (auto _ : state) logD(message);
    state.SetItemsProcessed(state.iterations());
    di.reset();
}
BENCHMARK(BM_LogDebugToMemory);

static void BM_LogDebugWithFile(benchmark::State& state) {
    di.reset();
    QFile::remove(LimitedFileOutput::defaultPath());
    registerLogger(true);
    const QString message = QStringLiteral("order 42 updated: 3 dishes, total 1250.50");
    for (auto _ : state) logD(message);
    LimitedFileOutput::waitForWrites();  // after the timed loop
    state.SetItemsProcessed(state.iterations());
    di.reset();
}
BENCHMARK(BM_LogDebugWithFile);

// Time until the writer thread has put every queued line into the file (trims included).
static void BM_FileWriteThroughput(benchmark::State& state) {
    di.reset();
    QFile::remove(LimitedFileOutput::defaultPath());
    registerLogger(true);
    const QString message = QStringLiteral("order 42 updated: 3 dishes, total 1250.50");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) logD(message);
        LimitedFileOutput::waitForWrites();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    di.reset();
}
BENCHMARK(BM_FileWriteThroughput)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    di.reset();
    return 0;
}
