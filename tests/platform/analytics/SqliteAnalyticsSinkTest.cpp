// The analytics database: one stamped row per event in order, WAL, and a
// database that cannot be used reported once without stopping anything;
// events held back while another program locks it or the disk is full go in
// afterwards, once each and in order, up to a bound. And the designer's
// report over it.

#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/sqlite/AnalyticsReport.h"
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"
#include "support/AnalyticsDb.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using Platform::AnalyticsFields;
using Platform::AnalyticsServices;
using Platform::ProgressionStatus;
using Platform::SqliteAnalyticsSink;
using TestSupport::ReadAnalyticsRows;
using TestSupport::TempFolder;
using TestSupport::WithoutStamp;

namespace {

// Sends events through AnalyticsServices into a SQLite file, then reads the rows back and compares
// them with what the services recorded. Open attaches a sink, and SetSink(nullptr) destroys it and
// closes the file, which tests do before the final read. A second connection's lock and a page
// limit play the busy database and the full disk, during which events wait inside the sink. The
// sink's complaints gather in reports, where tests count them, since a lasting problem should be
// told once and not per event. The last test runs the designer's report over stored events.
struct Database {
    TempFolder folder;
    std::filesystem::path file = folder / "analytics.db";
    std::vector<std::string> reports;
    // Declared last so that it is destroyed first: closing the sink it owns may still write to the
    // file or add to reports.
    AnalyticsServices services;

    // An empty path means the default file. The services own the sink, so the returned reference
    // is good only until the next SetSink.
    SqliteAnalyticsSink& Open(std::filesystem::path at = {}, SqliteAnalyticsSink::ConnectionHook onOpen = nullptr) {
        auto sink = std::make_unique<SqliteAnalyticsSink>(
            at.empty() ? file : at, "9.8", [this](const std::string& m) { reports.push_back(m); }, std::move(onOpen));
        SqliteAnalyticsSink& ref = *sink;
        services.SetSink(std::move(sink));
        return ref;
    }
    // Sends three events, one through each kind of call, so the tests expect three rows or three
    // waiting events per call.
    void SendLevel(int steps) {
        services.standardEvents().LevelComplete("Level 03", 3, AnalyticsFields{{"steps", steps}, {"time", 1.5f}});
        services.progression().ProgressionEvent(ProgressionStatus::Complete, "level_03", steps);
        services.progression().DesignEvent("Completed:steps:level_03", static_cast<float>(steps));
    }
    // Comes from the services' own record and not from the database, so it also holds events the
    // sink could not store.
    nlohmann::json Trace() const {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& event : services.recorded()) out.push_back(Platform::ToJson(event));
        return out;
    }
};

// Reads through a separate read-only connection, so the value comes from the file and not from the
// sink's state. A NULL result becomes an empty string.
std::string Pragma(const std::filesystem::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string value;
    sqlite3_exec(
        db, pragma,
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            // Anything but 0 would make sqlite3_exec stop with an error.
            return 0;
        },
        &value, nullptr);
    sqlite3_close_v2(db);
    return value;
}

TEST(SqliteAnalyticsSink, EveryEventIsOneStampedRowInTheOrderSent) {
    Database d;
    // The id is copied, because the sink that holds it is destroyed before the comparisons.
    const std::string session = d.Open().sessionId();
    d.SendLevel(5);
    d.SendLevel(8);
    d.services.SetSink(nullptr);  // closes the database
    const nlohmann::json rows = ReadAnalyticsRows(d.file);
    ASSERT_TRUE(rows.is_array()) << rows;
    ASSERT_EQ(rows.size(), 6u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["session"], session) << i;
        EXPECT_EQ(rows[i]["build"], "9.8") << i;
        EXPECT_TRUE(std::regex_match(rows[i]["time"].get<std::string>(), iso)) << rows[i]["time"];
        EXPECT_EQ(WithoutStamp(rows[i]), d.Trace()[i]) << i;
    }
    EXPECT_EQ(session.size(), 32u);
    // WAL mode is stored in the database file, so a new connection sees it after the sink has
    // closed.
    EXPECT_EQ(Pragma(d.file, "PRAGMA journal_mode"), "wal");
    // A second run is a second session in the same table.
    EXPECT_NE(d.Open().sessionId(), session);
    d.SendLevel(1);
    d.services.SetSink(nullptr);
    // Two levels of the first run and one of the second, three rows each.
    EXPECT_EQ(ReadAnalyticsRows(d.file).size(), 9u);
    EXPECT_TRUE(d.reports.empty());
}

TEST(SqliteAnalyticsSink, ADatabaseThatCannotBeUsedIsReportedOnceAndStoresNothing) {
    struct Case {
        std::string what;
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
             // A regular file stands where the folder should be, so the database's folder cannot
             // be created.
             std::ofstream(f / "taken") << "x";
             return f / "taken" / "analytics.db";
         },
         "taken"},
    };
    for (const Case& c : cases) {
        Database d;
        const std::filesystem::path file = c.make(d.folder);
        // The file may not exist in the second case, and file_size would throw on a missing path.
        const auto before = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u;
        EXPECT_FALSE(d.Open(file).IsOpen()) << c.what;
        for (int i = 0; i < 3; ++i) d.SendLevel(i);
        // The open and nine events all met the same problem, yet it is reported a single time.
        ASSERT_EQ(d.reports.size(), 1u) << c.what;
        EXPECT_NE(d.reports[0].find(c.says), std::string::npos) << d.reports[0];
        EXPECT_EQ(d.services.recorded().size(), 9u) << c.what;  // the game went on recording
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(std::filesystem::file_size(file), before) << c.what;  // left as it was
        }
    }
}

TEST(SqliteAnalyticsSink, ALinkToOutsideTheDataFolderIsRefusedWithOneLineAndPlayGoesOn) {
    namespace fs = std::filesystem;
    // Both cases matter: an existing target could be overwritten, and a missing one could be
    // created by opening through the link.
    for (const bool targetExists : {true, false}) {
        Database d;
        const fs::path data = d.folder / "data";
        const fs::path outside = d.folder / "outside";
        const fs::path victim = outside / "victim";
        fs::create_directories(data);
        fs::create_directories(outside);
        if (targetExists) std::ofstream(victim) << "someone else's file";
        const fs::path link = data / "analytics.db";
        fs::create_symlink(victim, link);
        EXPECT_FALSE(d.Open(link).IsOpen()) << targetExists;
        for (int i = 0; i < 3; ++i) d.SendLevel(i);
        d.services.SetSink(nullptr);
        ASSERT_EQ(d.reports.size(), 1u) << targetExists;
        EXPECT_NE(d.reports[0].find("a link to outside its folder; no events are stored"), std::string::npos)
            << d.reports[0];
        EXPECT_EQ(d.services.recorded().size(), 9u);  // the game went on recording
        // Refusing the link must not remove it or replace it with a real file.
        EXPECT_TRUE(fs::is_symlink(link));
        if (targetExists) {
            std::ifstream in(victim);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
        } else {
            EXPECT_FALSE(fs::exists(victim));
        }
        // Nothing beside it either (a journal or WAL of its own).
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), targetExists ? 1 : 0);
    }
    // A link to a file in the same folder is followed, as for the preferences.
    Database d;
    // kept.db does not exist yet, so the open has to create it through the link.
    fs::create_symlink(d.folder / "kept.db", d.file);
    EXPECT_TRUE(d.Open().IsOpen());
    d.SendLevel(1);
    d.services.SetSink(nullptr);
    EXPECT_EQ(ReadAnalyticsRows(d.folder / "kept.db").size(), 3u);
    EXPECT_TRUE(d.reports.empty());
}

// Another program's connection, holding the database's write lock until
// released.
class OtherProgram {
public:
    // The statement passed in chooses the lock: IMMEDIATE takes the right to write, and EXCLUSIVE
    // keeps readers out too when the file is not in WAL mode. Check holds() before relying on it.
    OtherProgram(const std::filesystem::path& file, const char* begin) {
        sqlite3_open(file.string().c_str(), &db_);
        held_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgram() { Release(); }
    bool holds() const { return held_; }
    // May be called early and again by the destructor: the second time nothing is held, and
    // closing a null connection does nothing.
    void Release() {
        if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Every event the services recorded is a row, once, in the order sent.
void ExpectAllStoredInOrder(const Database& d, const std::string& what) {
    const nlohmann::json rows = ReadAnalyticsRows(d.file);
    const nlohmann::json trace = d.Trace();
    ASSERT_TRUE(rows.is_array()) << what << ": " << rows;
    // The loop below indexes both lists by the same number, so the sizes must agree first.
    ASSERT_EQ(rows.size(), trace.size()) << what;
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(WithoutStamp(rows[i]), trace[i]) << what << " " << i;
}

TEST(SqliteAnalyticsSink, EventsWaitWhileAnotherProgramLocksTheDatabaseAndGoInOnceInOrder) {
    struct Case {
        std::string what;
        bool lockedAtOpen;
        bool existing;            // a database from an earlier run is there
        bool releasedBeforeQuit;  // an event follows the release, or only the quit does
    };
    const Case cases[] = {
        {"locked after the open", false, true, true},
        {"locked at the open of an earlier run's database", true, true, true},
        {"locked at the open of a new database", true, false, true},
        {"locked at the open until the quit", true, true, false},
    };
    for (const Case& c : cases) {
        Database d;
        if (c.existing) {
            // The services keep their record when the sink changes, so the rows of this first run
            // are part of the later comparison.
            d.Open();
            d.SendLevel(1);
        }
        // A write transaction of its own: on a new file it is not in WAL mode
        // yet, so it holds the whole file.
        auto other = std::make_unique<OtherProgram>(d.file, c.existing ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE");
        ASSERT_TRUE(other->holds()) << c.what;
        // The first sink goes only after the lock is taken, so the next Open meets a database that
        // is already locked.
        if (c.lockedAtOpen) d.services.SetSink(nullptr);
        SqliteAnalyticsSink& sink = c.lockedAtOpen ? d.Open() : static_cast<SqliteAnalyticsSink&>(*d.services.sink());
        const auto start = std::chrono::steady_clock::now();
        // Four levels of three events give the 12 that must be waiting below.
        for (int i = 2; i < 6; ++i) d.SendLevel(i);  // the first second of play
        const auto spent = std::chrono::steady_clock::now() - start;
        std::printf("%s: %.1f us per event while locked\n", c.what.c_str(),
                    std::chrono::duration<double, std::micro>(spent).count() / 12.0);
        EXPECT_EQ(sink.pendingEvents(), 12u) << c.what;
        // Stamps are in milliseconds; the pause makes sure that the events sent after the release
        // have a later one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        other->Release();
        if (c.releasedBeforeQuit) {
            // No separate retry call is needed: sending a new event also writes those that wait,
            // ahead of it.
            d.SendLevel(6);
            EXPECT_EQ(sink.pendingEvents(), 0u) << c.what;
        }
        // Where no event followed the release, closing the sink is what writes the waiting ones.
        d.services.SetSink(nullptr);
        ASSERT_EQ(d.reports.size(), 1u) << c.what;  // once, however many wait
        EXPECT_NE(d.reports[0].find("database is locked; events wait"), std::string::npos) << d.reports[0];
        ExpectAllStoredInOrder(d, c.what);
        if (c.releasedBeforeQuit) {
            // A waiting event keeps the time it was sent, not the time it went in.
            const nlohmann::json rows = ReadAnalyticsRows(d.file);
            // The last three rows came after the release, so the fourth from the end is the last
            // event that waited. Stamps of this fixed form sort as text in order of time.
            EXPECT_LT(rows[rows.size() - 4]["time"], rows.back()["time"]) << c.what;
        }
    }
}

TEST(SqliteAnalyticsSink, EventsWaitWhileTheDiskIsFullAndGoInWhenSpaceComesBack) {
    // The database may not grow past its size while the disk is "full", the
    // way a full disk refuses it; SQLite says SQLITE_FULL either way.
    struct Case {
        std::string what;
        bool fullAtOpen;
    };
    for (const Case& c : {Case{"full after the open", false}, Case{"full at the open", true}}) {
        Database d;
        bool full = c.fullAtOpen;
        sqlite3* connection = nullptr;
        // Reads full when called, so changing the flag and calling again moves the limit on the
        // same connection.
        auto limit = [&connection, &full] {
            sqlite3_exec(connection, full ? "PRAGMA max_page_count=1" : "PRAGMA max_page_count=1000000", nullptr,
                         nullptr, nullptr);
        };
        // The hook sets the limit as the connection opens, so a disk that is full from the start
        // already refuses the sink's own setup.
        SqliteAnalyticsSink& sink = d.Open({}, [&](sqlite3* db) {
            connection = db;
            limit();
        });
        EXPECT_EQ(sink.IsOpen(), !c.fullAtOpen) << c.what;
        // Names long enough that every row needs pages of its own.
        const std::string longName(3000, 'n');
        auto send = [&](int i) { d.services.progression().DesignEvent(longName + std::to_string(i), float(i)); };
        // Stored at once if the disk is not yet full; otherwise it is the first event to wait.
        send(0);
        full = true;
        if (sink.IsOpen()) limit();
        for (int i = 1; i < 5; ++i) send(i);
        // Events 0 to 4 have been sent. All five wait if the disk was full at the open, or four if
        // event 0 got in.
        EXPECT_EQ(sink.pendingEvents(), 5u - (c.fullAtOpen ? 0u : 1u)) << c.what;
        full = false;  // the space comes back
        // While the sink is not open there may be no live connection behind the pointer, so it is
        // left alone and the limit is up to the hook.
        if (sink.IsOpen()) limit();
        for (int i = 5; i < 8; ++i) send(i);
        EXPECT_TRUE(sink.IsOpen()) << c.what;
        EXPECT_EQ(sink.pendingEvents(), 0u) << c.what;
        d.services.SetSink(nullptr);
        ASSERT_EQ(d.reports.size(), 1u) << c.what;
        EXPECT_NE(d.reports[0].find("disk is full; events wait"), std::string::npos) << d.reports[0];
        ExpectAllStoredInOrder(d, c.what);
    }
}

TEST(SqliteAnalyticsSink, PastTheLimitTheOldestWaitingEventsAreDroppedAndCounted) {
    Database d;
    SqliteAnalyticsSink& sink = d.Open();
    OtherProgram other(d.file, "BEGIN IMMEDIATE");
    ASSERT_TRUE(other.holds());
    // Five past the limit, each with its number as its value, so the rows show which events were
    // lost.
    const std::size_t sent = SqliteAnalyticsSink::PENDING_LIMIT + 5;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < sent; ++i) d.services.progression().DesignEvent("e", static_cast<float>(i));
    const auto spent = std::chrono::steady_clock::now() - start;
    std::printf("%.2f us per event while locked, %zu waiting\n",
                std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(sent),
                sink.pendingEvents());
    EXPECT_EQ(sink.pendingEvents(), SqliteAnalyticsSink::PENDING_LIMIT);
    EXPECT_EQ(sink.droppedEvents(), 5u);
    // The lock has to go before the sink does, since closing is the last chance to write the
    // waiting events.
    other.Release();
    d.services.SetSink(nullptr);
    ASSERT_EQ(d.reports.size(), 2u);  // the lock, and the dropping once
    EXPECT_NE(d.reports[1].find("more than 10000 events wait; the oldest are dropped"), std::string::npos)
        << d.reports[1];
    const nlohmann::json rows = ReadAnalyticsRows(d.file);
    ASSERT_EQ(rows.size(), SqliteAnalyticsSink::PENDING_LIMIT);
    EXPECT_EQ(rows.front()["value"], 5.0);  // the five oldest went
    EXPECT_EQ(rows.back()["value"], static_cast<double>(sent - 1));
}

TEST(AnalyticsReport, CountsAndMediansPerLevelAsATableAndAsCsv) {
    Database d;
    d.Open();
    Platform::ProgressionClient& p = d.services.progression();
    // Records one attempt as a start, a complete or fail, and four design events named
    // category:field:level. Anything that is neither Completed nor Restart counts as a quit.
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
    // Only completed attempts enter the medians: steps 9, 5 and 7 give 7, undos 3, 1 and 0 give 1,
    // and times 20, 10 and 12.5 give 12.5. With the restart's 2 steps included, the median would
    // be 6. Three of four starts completed, hence 75%.
    attempt("level_03", "Completed", 9, 3, 20.0f);
    attempt("level_03", "Restart", 2, 0, 4.0f);
    attempt("level_03", "Completed", 5, 1, 10.0f);
    attempt("level_03", "Completed", 7, 0, 12.5f);
    // A level without a completion has nothing to take a median of, so those columns stay blank
    // instead of showing 0.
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
    // The input is unsorted and even in number: in order it is 1, 2, 3, 4, and the middle two
    // average 2.5.
    EXPECT_EQ(Platform::AnalyticsReport::Median({4, 1, 3, 2}), 2.5);
    EXPECT_NE(report.Read(d.folder / "nothing.db").find("no such database"), std::string::npos);
}

}  // namespace
