// What one analytics event costs the frame that sends it, into the SQLite
// database (WAL, synchronous=NORMAL, each event its own transaction) and
// with no sink at all (recorded only, as the runner does by default).

#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Platform::AnalyticsFields;
using Platform::AnalyticsServices;

std::filesystem::path BenchDatabase() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("plenara-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder / "analytics.db";
}

// A level completion's standard event, the heaviest one: a dictionary of three.
void SendCompletion(AnalyticsServices& services, int i) {
    services.standardEvents().LevelComplete("Level 07", 7,
                                            AnalyticsFields{{"steps", i}, {"undos", 4}, {"time", 61.5f}});
}

void BM_AnalyticsEventToDatabase(benchmark::State& state) {
    const std::filesystem::path file = BenchDatabase();
    AnalyticsServices services;
    services.SetSink(std::make_unique<Platform::SqliteAnalyticsSink>(file, "bench", nullptr));
    int i = 0;
    for (auto _ : state) SendCompletion(services, ++i);
    services.SetSink(nullptr);
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_AnalyticsEventToDatabase)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEventRecordedOnly(benchmark::State& state) {
    AnalyticsServices services;
    int i = 0;
    for (auto _ : state) SendCompletion(services, ++i);
}
BENCHMARK(BM_AnalyticsEventRecordedOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
