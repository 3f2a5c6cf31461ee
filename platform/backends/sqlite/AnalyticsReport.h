#pragma once
// What a designer asks of the analytics database: per level, how often it
// was started, completed, left for the map and restarted, how many starts
// ended completed, and the median steps, undos and seconds of a completion.
// Read from the progression and design events, which name the level.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct LevelReportRow {
    std::string level;  // "level_07"
    int starts = 0;
    int completions = 0;
    int quits = 0;
    int restarts = 0;
    // Completions per start; none without a start.
    std::optional<double> completionRate;
    // Medians over the completions; none without one.
    std::optional<double> medianSteps;
    std::optional<double> medianUndos;
    std::optional<double> medianTime;
};

class AnalyticsReport {
public:
    // Reads the database without changing it; "" or why it cannot.
    std::string Read(const std::filesystem::path& database);

    const std::vector<LevelReportRow>& rows() const { return rows_; }
    // Aligned columns with a header line, for a terminal.
    std::string Table() const;
    // The same as comma-separated values with a header line; empty cells for
    // values there are none of.
    std::string Csv() const;

    static std::optional<double> Median(std::vector<double> values);

private:
    std::vector<LevelReportRow> rows_;
};

}  // namespace Platform
