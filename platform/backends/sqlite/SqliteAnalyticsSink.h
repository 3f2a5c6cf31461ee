#pragma once
// Analytics events stored in an embedded SQLite database, one row per event
// (the schema is in docs/analytics.md). The database runs in WAL mode with
// synchronous=NORMAL and every event is its own transaction, committed
// before Write returns: a killed process keeps every event it had sent, and
// a normal quit has them all on disk.
//
// Nothing here stops the game. A database that cannot be opened (a folder
// that cannot be written, a file that is not a database) is reported once and
// the sink stores nothing from then on. A write that fails (locked by another
// program, a full disk) is reported once; its event waits, with later ones,
// and goes in with the next write that succeeds, or at close.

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

    // Events kept back while writes fail; the oldest go beyond this.
    static constexpr std::size_t PENDING_LIMIT = 1000;
    static constexpr int SCHEMA_VERSION = 1;

    // Opens the database, creating it and its folder when missing.
    SqliteAnalyticsSink(std::filesystem::path file, std::string buildVersion, Reporter reporter);
    ~SqliteAnalyticsSink() override;
    SqliteAnalyticsSink(const SqliteAnalyticsSink&) = delete;
    SqliteAnalyticsSink& operator=(const SqliteAnalyticsSink&) = delete;

    void Write(const AnalyticsEvent& event) override;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& sessionId() const { return session_; }
    const std::filesystem::path& path() const { return path_; }
    std::size_t pendingEvents() const { return pending_.size(); }

private:
    bool Open();
    bool Execute(const char* sql);
    // Writes the waiting events in order; stops at the first that fails.
    void Flush();
    bool Insert(const AnalyticsEvent& event);
    void Close();
    // `unusable`: the database cannot be used at all in this run.
    void ReportOnce(int code, const std::string& what, bool unusable);

    std::filesystem::path path_;
    std::string build_;
    std::string session_;
    Reporter reporter_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::deque<AnalyticsEvent> pending_;
    std::set<int> reported_;  // SQLite's primary result codes already reported
};

}  // namespace Platform
