/*
 * Reads the stored analytics events, gathers them per level and prints the result as a table or as
 * CSV. Read runs two queries into one map keyed by level name: one adds up starts and completions,
 * the other sorts single design values into counters and lists. Rates and medians are worked out
 * only after both queries succeed, and the finished rows are what both printers use, so Read has
 * to come before them.
 */
#include "platform/backends/sqlite/AnalyticsReport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace Platform {

namespace {

// The database can do this counting itself, while the design values are fetched one by one because
// a median needs them all.
constexpr const char* PROGRESSION_COUNTS =
    "SELECT name, status, COUNT(*) FROM events WHERE event = 'progression' GROUP BY name, status";
constexpr const char* DESIGN_VALUES = "SELECT name, value FROM events WHERE event = 'design' ORDER BY id";

struct Collected {
    LevelReportRow row;
    std::vector<double> steps, undos, time;
};

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQL NULL comes back as a null pointer, which must not reach the std::string constructor.
std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Runs a query, calling `row` for each result row; "" or the error.
template <typename RowFn>
std::string Query(sqlite3* db, const char* sql, RowFn row) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    // Owning the statement from here on finalizes it on each way out, also if the row callback
    // throws.
    Statement statement(raw);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
    return result == SQLITE_DONE ? "" : sqlite3_errmsg(db);
}

// Adds a design event "Category:field:level" with its value.
void AddDesignEvent(std::map<std::string, Collected>& levels, const std::string& id, double value) {
    // "Completed:steps:level_07" splits into category "Completed", field "steps" and level
    // "level_07". Further colons stay in the level name, and an id with fewer than two colons is
    // ignored.
    const auto first = id.find(':');
    const auto second = first == std::string::npos ? first : id.find(':', first + 1);
    if (second == std::string::npos) return;
    const std::string category = id.substr(0, first);
    const std::string field = id.substr(first + 1, second - first - 1);
    // The lookup creates the level if it is new, so a three-part event of another category still
    // gives that level a row, with zero counts.
    Collected& level = levels[id.substr(second + 1)];
    if (category == "QuitToMenu" && field == "quit") ++level.row.quits;
    if (category == "Restart" && field == "restart") ++level.row.restarts;
    if (category != "Completed") return;
    if (field == "steps") level.steps.push_back(value);
    if (field == "undos") level.undos.push_back(value);
    if (field == "time") level.time.push_back(value);
}

std::string Number(const std::optional<double>& value, const char* format) {
    if (!value) return "";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

// A cell as CSV wants it: quoted when it holds a separator, a quote or a
// line break (names come from the database, which anything may have written).
std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // Quotes inside the cell are doubled, so a"b becomes "a""b".
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The stored rate is a fraction: 3 completions of 4 starts are 0.75 and print as 75%. Without a
// rate the percent sign is left out too.
std::string Rate(const std::optional<double>& rate) {
    return rate ? Number(*rate * 100.0, "%.0f") + "%" : std::string();
}

}  // namespace

// Takes a copy, so sorting leaves the caller's list alone. The values 3, 1, 2 give 2, and 1, 2, 3,
// 4 give 2.5. The empty case must return first, as mid - 1 would wrap around.
std::optional<double> AnalyticsReport::Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::string AnalyticsReport::Read(const std::filesystem::path& database) {
    // Cleared before anything can fail, so a failed read leaves an empty report and not the rows
    // of an earlier one.
    rows_.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(database, error)) return database.string() + ": no such database";
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(database.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked.
    Database db(raw);
    if (opened != SQLITE_OK) return database.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
    // The map keeps its keys sorted, which is why the rows come out in order of level name.
    std::map<std::string, Collected> levels;
    std::string err = Query(raw, PROGRESSION_COUNTS, [&levels](sqlite3_stmt* row) {
        LevelReportRow& level = levels[Text(row, 0)].row;
        const std::string status = Text(row, 1);
        const int count = sqlite3_column_int(row, 2);
        if (status == "start") level.starts += count;
        if (status == "complete") level.completions += count;
    });
    if (err.empty()) {
        err = Query(raw, DESIGN_VALUES, [&levels](sqlite3_stmt* row) {
            AddDesignEvent(levels, Text(row, 0), sqlite3_column_double(row, 1));
        });
    }
    if (!err.empty()) return database.string() + ": " + err;
    for (auto& [name, level] : levels) {
        level.row.level = name;
        if (level.row.starts > 0) {
            // The cast avoids integer division, which would turn 3 of 4 into 0.
            level.row.completionRate = static_cast<double>(level.row.completions) / level.row.starts;
        }
        level.row.medianSteps = Median(level.steps);
        level.row.medianUndos = Median(level.undos);
        level.row.medianTime = Median(level.time);
        rows_.push_back(level.row);
    }
    return {};
}

std::string AnalyticsReport::Table() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-10s %7s %10s %6s %9s %6s %7s %7s %8s\n", "level", "starts", "completed",
                  "quits", "restarts", "rate", "steps", "undos", "time");
    out += line;
    for (const LevelReportRow& r : rows_) {
        // The column widths must match those of the header above. The temporary strings behind
        // c_str() live until the call has finished.
        std::snprintf(line, sizeof line, "%-10s %7d %10d %6d %9d %6s %7s %7s %8s\n", r.level.c_str(), r.starts,
                      r.completions, r.quits, r.restarts, Rate(r.completionRate).c_str(),
                      Number(r.medianSteps, "%g").c_str(), Number(r.medianUndos, "%g").c_str(),
                      Number(r.medianTime, "%.1f").c_str());
        out += line;
    }
    return out;
}

std::string AnalyticsReport::Csv() const {
    std::string out = "level,starts,completions,quits,restarts,completion_rate,median_steps,median_undos,median_time\n";
    for (const LevelReportRow& r : rows_) {
        // The cells must follow the order of the header. The rate stays a fraction here, 0.7500
        // where the table shows 75%.
        out += CsvCell(r.level) + "," + std::to_string(r.starts) + "," + std::to_string(r.completions) + "," +
               std::to_string(r.quits) + "," + std::to_string(r.restarts) + "," + Number(r.completionRate, "%.4f") +
               "," + Number(r.medianSteps, "%g") + "," + Number(r.medianUndos, "%g") + "," +
               Number(r.medianTime, "%.3f") + "\n";
    }
    return out;
}

}  // namespace Platform
