#include "platform/backends/sqlite/SqliteAnalyticsSink.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>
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
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)
)SQL";

// During play SQLite never waits for another program's lock: the frame goes
// on and the events wait instead. At close, when the frame no longer
// matters, a write may wait this long.
constexpr int PLAY_BUSY_MILLISECONDS = 0;
// How long a write may wait for another program's lock at close, when the
// frame no longer matters.
constexpr int CLOSE_BUSY_MILLISECONDS = 500;

// Failures that pass by themselves: another program's lock, a full disk, a
// disk that does not answer for a moment.
bool Passes(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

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

// Now in UTC with milliseconds, e.g. 2026-12-24T14:04:53.327Z.
std::string NowUtc() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
    return text.data();
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because some callers
    // pass a temporary string that is gone before the statement runs.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteAnalyticsSink::SqliteAnalyticsSink(std::filesystem::path file, std::string buildVersion, Reporter reporter,
                                         ConnectionHook onOpen)
    : path_(std::move(file)),
      build_(std::move(buildVersion)),
      session_(NewSessionId()),
      reporter_(std::move(reporter)),
      onOpen_(std::move(onOpen)) {
    if (std::string err = DataFolder::Ensure(path_.parent_path().empty() ? "." : path_.parent_path()); !err.empty()) {
        ReportOnce(SQLITE_CANTOPEN, err, true);
        unusable_ = true;
        return;
    }
    if (!ResolveFile()) {
        unusable_ = true;
        return;
    }
    Open(PLAY_BUSY_MILLISECONDS);
}

SqliteAnalyticsSink::~SqliteAnalyticsSink() {
    if (!unusable_ && !pending_.empty()) {
        if (db_) {
            sqlite3_busy_timeout(db_, CLOSE_BUSY_MILLISECONDS);
        } else {
            Open(CLOSE_BUSY_MILLISECONDS);
        }
        if (db_) Flush();
    }
    Close();
}

bool SqliteAnalyticsSink::ResolveFile() {
    // The database is written in place, so it takes the links a save of the
    // preferences beside it takes: only to a file inside the same folder.
    std::filesystem::path target;
    if (const AtomicFile::WriteResult allowed = AtomicFile::WriteTarget(path_, target); !allowed.Ok()) {
        ReportOnce(SQLITE_CANTOPEN, AtomicFile::Describe(allowed.failure, allowed.errorCode), true);
        return false;
    }
    // SQLite refuses a link anywhere on the way it is given (so one planted
    // after this check), so it gets the way with the folder's links resolved.
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(target.parent_path().empty() ? "." : target.parent_path(), error);
    if (error) {
        ReportOnce(SQLITE_CANTOPEN, error.message(), true);
        return false;
    }
    file_ = folder / target.filename();
    return true;
}

bool SqliteAnalyticsSink::Open(int busyMilliseconds) {
    const int opened = sqlite3_open_v2(file_.string().c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) {
        OpenFailed(opened);
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, busyMilliseconds);
    if (onOpen_) onOpen_(db_);
    // The first statements touch the file: a folder that cannot be written, a
    // file that is not a database, a lock or a full disk show here.
    for (const std::string& sql : {std::string("PRAGMA journal_mode=WAL"), std::string("PRAGMA synchronous=NORMAL"),
                                   std::string(SCHEMA), "PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)}) {
        if (const int result = Execute(sql.c_str()); result != SQLITE_OK) {
            OpenFailed(result);
            Close();
            return false;
        }
    }
    if (const int prepared = sqlite3_prepare_v2(db_, INSERT, -1, &insert_, nullptr); prepared != SQLITE_OK) {
        OpenFailed(prepared);
        Close();
        return false;
    }
    return true;
}

int SqliteAnalyticsSink::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

void SqliteAnalyticsSink::Write(const AnalyticsEvent& event) {
    if (unusable_) return;
    Queue(event);
    if (!db_ && !Open(PLAY_BUSY_MILLISECONDS)) return;
    Flush();
}

void SqliteAnalyticsSink::Queue(const AnalyticsEvent& event) {
    pending_.push_back({event, NowUtc()});
    if (pending_.size() <= PENDING_LIMIT) return;
    pending_.pop_front();
    if (dropped_++ == 0 && reporter_) {
        reporter_("analytics: " + path_.string() + ": more than " + std::to_string(PENDING_LIMIT) +
                  " events wait; the oldest are dropped from now on");
    }
}

void SqliteAnalyticsSink::Flush() {
    if (pending_.empty()) return;
    if (InsertAll()) {
        pending_.clear();
        return;
    }
    // Nothing of a failed attempt stays, so the next one cannot store an
    // event twice.
    if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
}

bool SqliteAnalyticsSink::InsertAll() {
    // IMMEDIATE takes the write lock first: when another program holds it,
    // this fails at once and nothing has been done.
    if (const int begun = Execute("BEGIN IMMEDIATE"); begun != SQLITE_OK) {
        WriteFailed(begun);
        return false;
    }
    for (const Pending& pending : pending_) {
        if (!Insert(pending)) return false;
    }
    if (const int committed = Execute("COMMIT"); committed != SQLITE_OK) {
        WriteFailed(committed);
        return false;
    }
    return true;
}

bool SqliteAnalyticsSink::Insert(const Pending& pending) {
    const AnalyticsEvent& event = pending.event;
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    BindText(insert_, 1, session_);
    BindText(insert_, 2, pending.time);
    BindText(insert_, 3, build_);
    BindText(insert_, 4, AnalyticsServiceName(event.kind));
    BindText(insert_, 5, AnalyticsEventName(event.kind));
    BindText(insert_, 6, event.name);
    switch (event.kind) {
        case AnalyticsEventKind::LevelStart:
        case AnalyticsEventKind::LevelComplete:
        case AnalyticsEventKind::LevelQuit:
            sqlite3_bind_int(insert_, 7, event.levelIndex);
            if (event.fields) BindText(insert_, 8, FieldsToJson(*event.fields).dump());
            break;
        case AnalyticsEventKind::Progression:
            BindText(insert_, 9, ProgressionStatusName(event.status));
            if (event.score) sqlite3_bind_int(insert_, 10, *event.score);
            break;
        case AnalyticsEventKind::Design:
            sqlite3_bind_double(insert_, 11, static_cast<double>(event.value));
            break;
    }
    const int result = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (result == SQLITE_DONE) return true;
    WriteFailed(result);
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

void SqliteAnalyticsSink::OpenFailed(int code) {
    ReportOnce(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), !Passes(code));
    if (!Passes(code)) unusable_ = true;
}

void SqliteAnalyticsSink::WriteFailed(int code) { ReportOnce(code, sqlite3_errmsg(db_), false); }

void SqliteAnalyticsSink::ReportOnce(int code, const std::string& what, bool unusable) {
    // The low byte is the primary result code, so the extended code 517 counts as 5, SQLITE_BUSY.
    // Each primary code is reported once, which keeps a lasting lock from producing a message per
    // event.
    if (!reported_.insert(code & 0xff).second || !reporter_) return;
    reporter_("analytics: " + path_.string() + ": " + what +
              (unusable ? "; no events are stored in this run" : "; events wait and are stored when it works again"));
}

}  // namespace Platform
