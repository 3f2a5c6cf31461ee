/*
 * Makes the folder first; only when that succeeds does it open the preferences there and hand the
 * analytics a SQLite sink.
 */
#include "platform/backends/sqlite/UseDataFolder.h"

#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/sqlite/SqliteAnalyticsSink.h"
#include "platform/core/Engine.h"
#include "platform/services/DataFolder.h"

#include <memory>

namespace Platform {

void UseDataFolder(Engine& engine, const std::filesystem::path& folder, DataFolderUse use) {
    if (std::string err = DataFolder::Ensure(folder); !err.empty()) {
        engine.log().Error("data folder " + err + "; progress and analytics last for this run only");
        return;
    }
    if (use.preferences) engine.preferences().Open(folder / DataFolder::PREFERENCES_FILE);
    // The reporter holds a reference to the engine, so the engine must outlive this sink and any
    // report it makes.
    engine.analytics().SetSink(
        std::make_unique<SqliteAnalyticsSink>(folder / DataFolder::ANALYTICS_FILE, engine.application().buildVersion,
                                              [&engine](const std::string& message) { engine.log().Error(message); }));
}

}  // namespace Platform
