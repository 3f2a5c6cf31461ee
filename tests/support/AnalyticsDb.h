#pragma once
// Reading an analytics database as a designer would, for tests: every row
// of the events table, oldest first, as JSON shaped like the trace's
// analytics list plus the row's session, time and build.

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace TestSupport {

// The rows, or a JSON string saying why they cannot be read.
inline nlohmann::json ReadAnalyticsRows(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string err = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        return err;
    }
    const char* sql =
        "SELECT service, event, name, level_index, fields, status, score, value, session, time, build"
        " FROM events ORDER BY id";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        const std::string err = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return err;
    }
    auto text = [statement](int column) {
        const unsigned char* t = sqlite3_column_text(statement, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    auto present = [statement](int column) { return sqlite3_column_type(statement, column) != SQLITE_NULL; };
    nlohmann::json rows = nlohmann::json::array();
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        nlohmann::json row = {{"service", text(0)}, {"event", text(1)}, {"name", text(2)},
                              {"session", text(8)}, {"time", text(9)},  {"build", text(10)}};
        if (present(3)) row["index"] = sqlite3_column_int(statement, 3);
        if (present(4)) row["fields"] = nlohmann::json::parse(text(4));
        if (present(5)) row["status"] = text(5);
        if (present(6)) row["score"] = sqlite3_column_int(statement, 6);
        if (present(7)) row["value"] = sqlite3_column_double(statement, 7);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    if (result != SQLITE_DONE) return std::string("reading stopped: ") + sqlite3_errstr(result);
    return rows;
}

// A row without what only the database adds, to compare with a trace entry.
inline nlohmann::json WithoutStamp(nlohmann::json row) {
    row.erase("session");
    row.erase("time");
    row.erase("build");
    return row;
}

}  // namespace TestSupport
