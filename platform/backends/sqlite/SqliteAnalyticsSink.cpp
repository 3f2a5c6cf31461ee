/*
 * Stores analytics events in a SQLite file, one row each, without letting a storage failure stop
 * the program. The constructor opens the file, creates the schema and prepares one insert
 * statement that later writes reuse. Each write joins a queue that is flushed from the front at
 * once; what cannot be stored waits for the next write or for the destructor. If opening fails,
 * the null handle makes later writes do nothing.
 */
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"

#include "platform/services/DataFolder.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <random>
#include <utility>

namespace Platform {

namespace {

// Runs at each opening, so both statements must accept a table and index that already exist. The
// nullable columns are those that only some kinds of event fill in.
constexpr const char* SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS events (
    id          INTEGER PRIMARY KEY,
    session     TEXT    NOT NULL,
    time        TEXT    NOT NULL,
    build       TEXT    NOT NULL,
    service     TEXT    NOT NULL,
    event       TEXT    NOT NULL,
    name        TEXT    NOT NULL,
    level_index INTEGER,
    fields      TEXT,
    status      TEXT,
    score       INTEGER,
    value       REAL
);
CREATE INDEX IF NOT EXISTS events_by_name ON events (name);
)SQL";

// Every value is bound, never spliced into the statement.
constexpr const char* INSERT = R"SQL(
INSERT INTO events (session, time, build, service, event, name, level_index, fields, status, score, value)
VALUES (?1, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)
)SQL";

// How long a write may wait for another program's lock at close, when the
// frame no longer matters.
constexpr int CLOSE_BUSY_MILLISECONDS = 500;

std::string NewSessionId() {
    std::random_device device;
    // Four 32-bit numbers give 32 hex digits. Each call writes 8 digits and a terminator that the
    // next call overwrites; the last one takes the 33rd place.
    std::array<char, 33> text{};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text.data() + 8 * i, 9, "%08x", static_cast<unsigned>(device()));
    }
    return std::string(text.data(), 32);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because some callers
    // pass a temporary string that is gone before the statement runs.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteAnalyticsSink::SqliteAnalyticsSink(std::filesystem::path file, std::string buildVersion, Reporter reporter)
    : path_(std::move(file)),
      build_(std::move(buildVersion)),
      session_(NewSessionId()),
      reporter_(std::move(reporter)) {
    Open();
}

SqliteAnalyticsSink::~SqliteAnalyticsSink() {
    if (db_ && !pending_.empty()) {
        // Setting the timeout only now means that earlier writes do not wait for a lock but fail
        // and stay queued.
        sqlite3_busy_timeout(db_, CLOSE_BUSY_MILLISECONDS);
        Flush();
    }
    Close();
}

bool SqliteAnalyticsSink::Open() {
    if (std::string err = DataFolder::Ensure(path_.parent_path().empty() ? "." : path_.parent_path()); !err.empty()) {
        ReportOnce(SQLITE_CANTOPEN, err, true);
        return false;
    }
    const int opened =
        sqlite3_open_v2(path_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        ReportOnce(opened, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened), true);
        // A failed opening can still leave a handle to release; Close also copes with there being
        // none.
        Close();
        return false;
    }
    // The first statements touch the file: a folder that cannot be written, or
    // a file that is not a database, shows here.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=NORMAL") || !Execute(SCHEMA) ||
        !Execute(("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)).c_str())) {
        Close();
        return false;
    }
    // This must follow the schema, since preparing the insert needs the table to exist.
    const int prepared = sqlite3_prepare_v2(db_, INSERT, -1, &insert_, nullptr);
    if (prepared != SQLITE_OK) {
        ReportOnce(prepared, sqlite3_errmsg(db_), true);
        Close();
        return false;
    }
    return true;
}

bool SqliteAnalyticsSink::Execute(const char* sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (result == SQLITE_OK) return true;
    ReportOnce(result, message ? message : sqlite3_errstr(result), true);
    sqlite3_free(message);
    return false;
}

void SqliteAnalyticsSink::Write(const AnalyticsEvent& event) {
    if (!db_) return;
    pending_.push_back(event);
    // While the database cannot be written, the queue stays bounded by giving up the oldest event.
    if (pending_.size() > PENDING_LIMIT) pending_.pop_front();
    Flush();
}

void SqliteAnalyticsSink::Flush() {
    while (!pending_.empty()) {
        // Stopping at the first failure keeps the event at the front, so rows are stored in the
        // order the events came.
        if (!Insert(pending_.front())) return;
        pending_.pop_front();
    }
}

bool SqliteAnalyticsSink::Insert(const AnalyticsEvent& event) {
    sqlite3_reset(insert_);
    // A reset keeps the old bindings. Without clearing them, the score of one event would end up
    // in the row of the next event that has none.
    sqlite3_clear_bindings(insert_);
    BindText(insert_, 1, session_);
    BindText(insert_, 2, build_);
    BindText(insert_, 3, AnalyticsServiceName(event.kind));
    BindText(insert_, 4, AnalyticsEventName(event.kind));
    BindText(insert_, 5, event.name);
    switch (event.kind) {
        case AnalyticsEventKind::LevelStart:
        case AnalyticsEventKind::LevelComplete:
        case AnalyticsEventKind::LevelQuit:
            sqlite3_bind_int(insert_, 6, event.levelIndex);
            if (event.fields) BindText(insert_, 7, FieldsToJson(*event.fields).dump());
            break;
        case AnalyticsEventKind::Progression:
            BindText(insert_, 8, ProgressionStatusName(event.status));
            if (event.score) sqlite3_bind_int(insert_, 9, *event.score);
            break;
        case AnalyticsEventKind::Design:
            sqlite3_bind_double(insert_, 10, static_cast<double>(event.value));
            break;
    }
    // One statement in autocommit mode: the event is its own transaction.
    const int result = sqlite3_step(insert_);
    // Resetting straight away ends the statement, so it holds no lock between events.
    sqlite3_reset(insert_);
    if (result == SQLITE_DONE) return true;
    ReportOnce(result, sqlite3_errmsg(db_), false);
    return false;
}

// The statement goes before its connection. Nulling both makes a second call harmless and tells
// Write that there is no database.
void SqliteAnalyticsSink::Close() {
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteAnalyticsSink::ReportOnce(int code, const std::string& what, bool unusable) {
    // The low byte is the primary result code, so the extended code 517 counts as 5, SQLITE_BUSY.
    // Each primary code is reported once, which keeps a lasting lock from producing a message per
    // event.
    if (!reported_.insert(code & 0xff).second || !reporter_) return;
    reporter_("analytics: " + path_.string() + ": " + what +
              (unusable ? "; no events are stored in this run" : "; events wait and are stored when it works again"));
}

}  // namespace Platform
