// What one analytics event costs the frame that sends it, into the SQLite
// database (WAL, synchronous=NORMAL, each event its own transaction), while
// another program locks the database (the event waits; with the open failed
// at start, every event tries it again), the frame where ten thousand
// waiting events go in at once, and with no sink at all (recorded only, as
// the runner does by default).

#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// Another program's write transaction on the database, held while it lives.
class HeldLock {
public:
    HeldLock(const std::filesystem::path& file, const char* begin) {
        sqlite3_open(file.string().c_str(), &db_);
        sqlite3_exec(db_, begin, nullptr, nullptr, nullptr);
    }
    ~HeldLock() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// state.range(0): 1 when the lock was there before the open, 0 when it came later.
void BM_AnalyticsEventWhileLocked(benchmark::State& state) {
    const std::filesystem::path file = BenchDatabase();
    AnalyticsServices services;
    services.SetSink(std::make_unique<Platform::SqliteAnalyticsSink>(file, "bench", nullptr));
    SendCompletion(services, 0);
    const bool atOpen = state.range(0) == 1;
    if (atOpen) services.SetSink(nullptr);
    {
        HeldLock lock(file, "BEGIN IMMEDIATE");
        if (atOpen) services.SetSink(std::make_unique<Platform::SqliteAnalyticsSink>(file, "bench", nullptr));
        int i = 0;
        for (auto _ : state) SendCompletion(services, ++i);
    }
    services.SetSink(nullptr);
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_AnalyticsEventWhileLocked)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The one event after the lock goes, carrying all that waited in with it.
void BM_AnalyticsBacklogGoesIn(benchmark::State& state) {
    const std::filesystem::path file = BenchDatabase();
    AnalyticsServices services;
    auto owned = std::make_unique<Platform::SqliteAnalyticsSink>(file, "bench", nullptr);
    Platform::SqliteAnalyticsSink& sink = *owned;
    services.SetSink(std::move(owned));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            HeldLock lock(file, "BEGIN IMMEDIATE");
            while (sink.pendingEvents() + 1 < Platform::SqliteAnalyticsSink::PENDING_LIMIT)
                SendCompletion(services, ++i);
        }
        state.ResumeTiming();
        SendCompletion(services, ++i);
    }
    services.SetSink(nullptr);
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_AnalyticsBacklogGoesIn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnalyticsEventRecordedOnly(benchmark::State& state) {
    AnalyticsServices services;
    int i = 0;
    for (auto _ : state) SendCompletion(services, ++i);
}
BENCHMARK(BM_AnalyticsEventRecordedOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
