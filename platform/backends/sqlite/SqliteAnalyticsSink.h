#pragma once
// Analytics events stored in an embedded SQLite database, one row per event
// (the schema is in docs/analytics.md). The database runs in WAL mode with
// synchronous=NORMAL and the waiting events go in as one transaction,
// committed before Write returns: a killed process keeps every event it had
// sent, and a normal quit has them all on disk.
//
// Nothing here stops the game or blocks the frame (SQLite never waits for a
// lock during play). A database that cannot be used at all (a folder that
// cannot be written, a file that is not a database, a link to outside the
// data folder) is reported once and the sink stores nothing from then on.
// A database that is locked by another program or on a full disk, at the
// open or at a write, is reported once; the events wait in memory, in order,
// and go in with the next event that finds it usable again, or at close. The
// open is tried again with the next event.

#include "platform/analytics/AnalyticsSink.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class SqliteAnalyticsSink : public AnalyticsSink {
public:
    using Reporter = std::function<void(const std::string&)>;
    // Called with every connection just opened, before the sink uses it.
    using ConnectionHook = std::function<void(sqlite3*)>;

    // Events kept back while the database cannot be written; past this the
    // oldest go, and are counted. A level played through sends eight, and
    // ten thousand take under 3 MB.
    static constexpr std::size_t PENDING_LIMIT = 10000;
    static constexpr int SCHEMA_VERSION = 1;

    // Opens the database, creating it and its folder when missing.
    SqliteAnalyticsSink(std::filesystem::path file, std::string buildVersion, Reporter reporter,
                        ConnectionHook onOpen = nullptr);
    ~SqliteAnalyticsSink() override;
    SqliteAnalyticsSink(const SqliteAnalyticsSink&) = delete;
    SqliteAnalyticsSink& operator=(const SqliteAnalyticsSink&) = delete;

    void Write(const AnalyticsEvent& event) override;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& sessionId() const { return session_; }
    const std::filesystem::path& path() const { return path_; }
    std::size_t pendingEvents() const { return pending_.size(); }
    // Events that waited past PENDING_LIMIT and were dropped.
    std::size_t droppedEvents() const { return dropped_; }

private:
    struct Pending {
        AnalyticsEvent event;
        std::string time;  // when it was sent, not when it went in
    };

    // Sets file_; false, reported, when path_ is a link to outside its folder
    // or anything but a regular file (or nothing).
    bool ResolveFile();
    // Opens the database file with SQLite waiting up to busyMilliseconds for
    // another program's lock; false, reported, when it cannot be used now.
    bool Open(int busyMilliseconds);
    // Runs SQL; SQLite's result code (its message is the connection's).
    int Execute(const char* sql);
    // Writes the waiting events in order as one transaction; when anything
    // fails it is rolled back whole and all of them wait on.
    void Flush();
    bool InsertAll();
    bool Insert(const Pending& pending);
    void Queue(const AnalyticsEvent& event);
    void Close();
    // Reports a failure of the last statement; an open that fails for a
    // reason that does not pass (not a database, say) makes the sink unusable.
    void OpenFailed(int code);
    void WriteFailed(int code);
    void ReportOnce(int code, const std::string& what, bool unusable);

    std::filesystem::path path_;
    std::filesystem::path file_;  // what path_ names, with no link on the way
    std::string build_;
    std::string session_;
    Reporter reporter_;
    ConnectionHook onOpen_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::deque<Pending> pending_;
    std::size_t dropped_ = 0;
    bool unusable_ = false;
    std::set<int> reported_;  // SQLite's primary result codes already reported
};

}  // namespace Platform
