// The analytics database: one stamped row per event in order, WAL, and a
// database that cannot be used reported once without stopping anything;
// events held back while another program locks it go in afterwards. And the
// designer's report over it.

#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/sqlite/AnalyticsReport.h"
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"
#include "support/AnalyticsDb.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

using Platform::AnalyticsFields;
using Platform::AnalyticsServices;
using Platform::ProgressionStatus;
using Platform::SqliteAnalyticsSink;
using TestSupport::ReadAnalyticsRows;
using TestSupport::TempFolder;
using TestSupport::WithoutStamp;

namespace {

// Member order matters. Members are destroyed from last to first, so services goes first, while
// the reports its sink may write to and the folder holding the file still exist. The sink's
// callback keeps a pointer to this object, so it must not be copied or moved once opened.
struct Database {
    TempFolder folder;
    std::filesystem::path file = folder / "analytics.db";
    std::vector<std::string> reports;
    AnalyticsServices services;

    // Without a path it opens the usual file. Services takes over the sink, so the returned
    // reference is good only until SetSink puts another, or none, in its place.
    SqliteAnalyticsSink& Open(std::filesystem::path at = {}) {
        auto sink = std::make_unique<SqliteAnalyticsSink>(at.empty() ? file : at, "9.8",
                                                          [this](const std::string& m) { reports.push_back(m); });
        SqliteAnalyticsSink& ref = *sink;
        services.SetSink(std::move(sink));
        return ref;
    }
    // Sends exactly three events, one per kind. The row counts in the tests are multiples of this:
    // two calls make 6 rows, four make 12.
    void SendLevel(int steps) {
        services.standardEvents().LevelComplete("Level 03", 3, AnalyticsFields{{"steps", steps}, {"time", 1.5f}});
        services.progression().ProgressionEvent(ProgressionStatus::Complete, "level_03", steps);
        services.progression().DesignEvent("Completed:steps:level_03", static_cast<float>(steps));
    }
    // The recorded events as JSON, in order, to be compared with the stored rows once their stamp
    // is taken off.
    nlohmann::json Trace() const {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& event : services.recorded()) out.push_back(Platform::ToJson(event));
        return out;
    }
};

// Asks through a connection of its own, read-only, so the answer comes from the file and not from
// the sink's state. If nothing can be read the result is empty.
std::string Pragma(const std::filesystem::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string value;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the result
    // string through the void pointer. Returning 0 lets the query go on; any other value would
    // abort it.
    sqlite3_exec(
        db, pragma,
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &value, nullptr);
    // Opening can leave a handle behind even when it fails, so the handle is closed in either
    // case.
    sqlite3_close_v2(db);
    return value;
}

TEST(SqliteAnalyticsSink, EveryEventIsOneStampedRowInTheOrderSent) {
    Database d;
    // Copied, because the sink it comes from is gone after SetSink(nullptr).
    const std::string session = d.Open().sessionId();
    d.SendLevel(5);
    d.SendLevel(8);
    d.services.SetSink(nullptr);  // closes the database
    const nlohmann::json rows = ReadAnalyticsRows(d.file);
    ASSERT_TRUE(rows.is_array()) << rows;
    ASSERT_EQ(rows.size(), 6u);
    // Date and time with milliseconds, ending in the Z that marks UTC.
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["session"], session) << i;
        EXPECT_EQ(rows[i]["build"], "9.8") << i;
        EXPECT_TRUE(std::regex_match(rows[i]["time"].get<std::string>(), iso)) << rows[i]["time"];
        // Without session, build and time a row must equal the event at the same index, which
        // checks content and order together.
        EXPECT_EQ(WithoutStamp(rows[i]), d.Trace()[i]) << i;
    }
    EXPECT_EQ(session.size(), 32u);
    EXPECT_EQ(Pragma(d.file, "PRAGMA journal_mode"), "wal");
    // A second run is a second session in the same table.
    EXPECT_NE(d.Open().sessionId(), session);
    d.SendLevel(1);
    d.services.SetSink(nullptr);
    // The 6 rows of the first session plus 3 new ones: reopening adds to the table.
    EXPECT_EQ(ReadAnalyticsRows(d.file).size(), 9u);
    EXPECT_TRUE(d.reports.empty());
}

// Both cases fail at opening. The sink then stays in place and takes events without storing them
// or repeating its report.
TEST(SqliteAnalyticsSink, ADatabaseThatCannotBeUsedIsReportedOnceAndStoresNothing) {
    struct Case {
        std::string what;
        // Prepares the unusable path inside the test's own folder and returns it.
        std::function<std::filesystem::path(const TempFolder&)> make;
        std::string says;
    };
    const Case cases[] = {
        {"not a database",
         [](const TempFolder& f) {
             std::ofstream(f / "analytics.db") << "these bytes were never a database, whatever the name says";
             return f / "analytics.db";
         },
         "file is not a database"},
        {"its folder is a file",
         [](const TempFolder& f) {
             // A regular file stands where a folder is needed, so the database can be neither
             // opened nor created below it.
             std::ofstream(f / "taken") << "x";
             return f / "taken" / "analytics.db";
         },
         "taken"},
    };
    for (const Case& c : cases) {
        Database d;
        const std::filesystem::path file = c.make(d.folder);
        // The second case has no file at its path, so the size counts as 0 and the comparison at
        // the end is skipped.
        const auto before = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u;
        EXPECT_FALSE(d.Open(file).IsOpen()) << c.what;
        // Nine events after the failed open, and still only one report.
        for (int i = 0; i < 3; ++i) d.SendLevel(i);
        ASSERT_EQ(d.reports.size(), 1u) << c.what;
        EXPECT_NE(d.reports[0].find(c.says), std::string::npos) << d.reports[0];
        EXPECT_EQ(d.services.recorded().size(), 9u) << c.what;  // the game went on recording
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(std::filesystem::file_size(file), before) << c.what;  // left as it was
        }
    }
}

// Events sent during the lock are held in memory and written, in their order, once a later send
// finds the database free.
TEST(SqliteAnalyticsSink, EventsWaitWhileAnotherProgramLocksTheDatabase) {
    Database d;
    SqliteAnalyticsSink& sink = d.Open();
    d.SendLevel(1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(d.file.string().c_str(), &other), SQLITE_OK);
    // In WAL mode this keeps other connections from writing though not from reading, which is
    // enough to block the sink's inserts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    d.SendLevel(2);
    d.SendLevel(3);
    // Two calls of three events each; the first call was stored before the lock.
    EXPECT_EQ(sink.pendingEvents(), 6u);
    EXPECT_EQ(d.reports.size(), 1u);  // once, however many wait
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    // This send carries the six waiting events with it. The final comparison fails if its own
    // three were written ahead of them.
    d.SendLevel(4);
    EXPECT_EQ(sink.pendingEvents(), 0u);
    d.services.SetSink(nullptr);
    const nlohmann::json rows = ReadAnalyticsRows(d.file);
    ASSERT_EQ(rows.size(), 12u) << rows;
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(WithoutStamp(rows[i]), d.Trace()[i]) << i;
}

TEST(AnalyticsReport, CountsAndMediansPerLevelAsATableAndAsCsv) {
    Database d;
    d.Open();
    Platform::ProgressionClient& p = d.services.progression();
    // Plays out one attempt as a start, an end and four design events. Any category other than
    // "Completed" or "Restart" counts as quitting, and everything but "Completed" is sent as a
    // Fail.
    auto attempt = [&p](const std::string& level, const std::string& category, int steps, int undos, float time) {
        p.ProgressionEvent(ProgressionStatus::Start, level);
        const std::string field = category == "Completed" ? "completed" : category == "Restart" ? "restart" : "quit";
        p.ProgressionEvent(category == "Completed" ? ProgressionStatus::Complete : ProgressionStatus::Fail, level,
                           steps);
        p.DesignEvent(category + ":" + field + ":" + level, 1.0f);
        p.DesignEvent(category + ":steps:" + level, static_cast<float>(steps));
        p.DesignEvent(category + ":undos:" + level, static_cast<float>(undos));
        p.DesignEvent(category + ":time:" + level, time);
    };
    // Medians cover completed attempts only. Steps 9, 5 and 7 give 7; with the restart's 2 the
    // result would be 6. Undos 3, 1 and 0 give 1, times 20, 10 and 12.5 give 12.5, and three of
    // four starts make 75%.
    attempt("level_03", "Completed", 9, 3, 20.0f);
    attempt("level_03", "Restart", 2, 0, 4.0f);
    attempt("level_03", "Completed", 5, 1, 10.0f);
    attempt("level_03", "Completed", 7, 0, 12.5f);
    // Never completed, so the rate is 0 and there is nothing to take a median of: those columns
    // stay blank.
    attempt("level_12", "QuitToMenu", 30, 6, 90.0f);
    d.services.SetSink(nullptr);

    Platform::AnalyticsReport report;
    ASSERT_EQ(report.Read(d.file), "");
    EXPECT_EQ(report.Table(),
              "level       starts  completed  quits  restarts   rate   steps   undos     time\n"
              "level_03         4          3      0         1    75%       7       1     12.5\n"
              "level_12         1          0      1         0     0%                         \n");
    EXPECT_EQ(report.Csv(),
              "level,starts,completions,quits,restarts,completion_rate,median_steps,median_undos,median_time\n"
              "level_03,4,3,0,1,0.7500,7,1,12.500\n"
              "level_12,1,0,1,0,0.0000,,,\n");
    // The input is unsorted and even in number: sorted it is 1, 2, 3, 4, and the two middle values
    // average 2.5.
    EXPECT_EQ(Platform::AnalyticsReport::Median({4, 1, 3, 2}), 2.5);
    EXPECT_NE(report.Read(d.folder / "nothing.db").find("no such database"), std::string::npos);
}

}  // namespace
