#pragma once
// The one folder per user that holds what the game keeps between runs: the
// preferences and the analytics database. On the desktop it follows the XDG
// rule: $XDG_DATA_HOME/plenara, or ~/.local/share/plenara when that is unset
// or not an absolute path. `--data-dir DIR` replaces it in the window and the
// runner.

#include <filesystem>
#include <string>

namespace Platform {

struct DataFolder {
    static constexpr const char* APP_FOLDER = "plenara";
    static constexpr const char* PREFERENCES_FILE = "preferences.json";
    static constexpr const char* ANALYTICS_FILE = "analytics.db";

    // The per-user folder from the environment, or "" when neither
    // XDG_DATA_HOME nor HOME says where it is.
    static std::filesystem::path ForUser();
    // The same from given values of XDG_DATA_HOME and HOME (either may be null).
    static std::filesystem::path ForUser(const char* xdgDataHome, const char* home);

    // Creates the folder if it is missing and checks that a file can be
    // written in it; "" or why the folder cannot be used.
    static std::string Ensure(const std::filesystem::path& folder);
};

}  // namespace Platform
