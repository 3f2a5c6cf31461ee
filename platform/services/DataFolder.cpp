#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Platform {

std::filesystem::path DataFolder::ForUser() { return ForUser(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::filesystem::path DataFolder::ForUser(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the rule and is ignored.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / APP_FOLDER;
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / APP_FOLDER;
    return {};
}

std::string DataFolder::Ensure(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + ": not a folder";
    // Permission bits say little (they do not bind the superuser, and a
    // read-only mount ignores them): a file written and removed tells.
    const std::filesystem::path probe = folder / ".write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        out.flush();
        if (!out) return folder.string() + ": cannot be written";
    }
    std::filesystem::remove(probe, error);
    return {};
}

}  // namespace Platform
