#pragma once
// Points an engine at a data folder: the preferences file and the analytics
// database live there. A folder that cannot be made is reported once in the
// log; the game then keeps both in memory for the run and plays on.

#include <filesystem>

namespace Platform {

class Engine;

struct DataFolderUse {
    // The preferences too, or the analytics database only (the runner keeps
    // a --prefs file of its own when given one).
    bool preferences = true;
};

void UseDataFolder(Engine& engine, const std::filesystem::path& folder, DataFolderUse use = {});

}  // namespace Platform
