// The analytics database as the runner keeps it in a data folder: the events
// of a played session on disk after a normal quit exactly as the trace lists
// them; every committed event still there after the process is killed; a
// data folder that cannot be written told once in the log while the game
// plays on.

#include "support/AnalyticsDb.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using nlohmann::json;
using TestSupport::ReadAnalyticsRows;
using TestSupport::Sim;
using TestSupport::TempFolder;
using TestSupport::WithoutStamp;

const std::string FIXTURES = std::string(PLENARA_TEST_DIR) + "/fixtures/";
const std::string SESSION = FIXTURES + "analytics.input";
// Level 7: a step, a restart, the level passed and the swing out to the map.
const std::string PLAY = "--scene 7 --frames 900 --only Nothing --input " + SESSION;
// Level 8: a step, then the back key.
const std::string QUIT = "--scene 8 --frames 600 --only Nothing --input " + FIXTURES + "analytics-quit.input";
constexpr std::size_t SESSION_EVENTS = 16;

// The events, in order, as "event name" pairs.
std::vector<std::string> Names(const json& events) {
    std::vector<std::string> names;
    for (const json& e : events) names.push_back(e["event"].get<std::string>() + " " + e["name"].get<std::string>());
    return names;
}

json PlayedTrace(const std::string& extra = "", const std::string& launcher = "", const std::string& play = PLAY) {
    const TestSupport::SimResult r = Sim(play + " " + extra, launcher);
    EXPECT_EQ(r.status, 0) << r.out;
    return json::parse(r.out, nullptr, false);
}

TEST(AnalyticsRunner, SessionsAreOnDiskAfterANormalQuitAsTheTracesListThem) {
    TempFolder data;
    const std::string dataDir = "--data-dir " + data.path().string();
    const json played = PlayedTrace(dataDir);
    const json quit = PlayedTrace(dataDir, "", QUIT);
    ASSERT_FALSE(played.is_discarded() || quit.is_discarded());
    EXPECT_EQ(Names(played["analytics"]), (std::vector<std::string>{
                                              "levelStart Level 07",
                                              "progression level_07",
                                              "levelQuit Level 07",
                                              "progression level_07",
                                              "design Restart:restart:level_07",
                                              "design Restart:steps:level_07",
                                              "design Restart:undos:level_07",
                                              "design Restart:time:level_07",
                                              "levelStart Level 07",
                                              "progression level_07",
                                              "levelComplete Level 07",
                                              "progression level_07",
                                              "design Completed:completed:level_07",
                                              "design Completed:steps:level_07",
                                              "design Completed:undos:level_07",
                                              "design Completed:time:level_07",
                                          }));
    EXPECT_EQ(played["analytics"][11]["status"], "complete");
    EXPECT_EQ(played["analytics"][11]["score"], 3);
    EXPECT_EQ(Names(quit["analytics"]), (std::vector<std::string>{
                                            "levelStart Level 08",
                                            "progression level_08",
                                            "levelQuit Level 08",
                                            "progression level_08",
                                            "design QuitToMenu:quit:level_08",
                                            "design QuitToMenu:steps:level_08",
                                            "design QuitToMenu:undos:level_08",
                                            "design QuitToMenu:time:level_08",
                                        }));

    const json rows = ReadAnalyticsRows(data / "analytics.db");
    ASSERT_TRUE(rows.is_array()) << rows;
    json expected = played["analytics"];
    for (const json& event : quit["analytics"]) expected.push_back(event);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(WithoutStamp(rows[i]), expected[i]) << i;
        // One session per run.
        EXPECT_EQ(rows[i]["session"] == rows[0]["session"], i < SESSION_EVENTS) << i;
        EXPECT_EQ(rows[i]["build"], PLENARA_VERSION) << i;
    }
    // The progress went to the same folder.
    std::ifstream preferences(data / "preferences.json");
    EXPECT_EQ(json::parse(preferences, nullptr, false)["LEVEL_COMPLETED"], 7);
    // Without a data folder the trace is the same: nothing in it comes from the database.
    EXPECT_EQ(PlayedTrace()["analytics"], played["analytics"]);
}

TEST(AnalyticsRunner, AKilledRunKeepsEveryEventItHadCommitted) {
    TempFolder data;
    const std::filesystem::path database = data / "analytics.db";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The session, then frames on end: the run is killed long before it ends.
        execl(PLENARA_SIM_PATH, PLENARA_SIM_PATH, "--scene", "7", "--frames", "10000000", "--only", "Nothing",
              "--input", SESSION.c_str(), "--data-dir", data.path().c_str(), "--out", "/dev/null",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    json rows;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        rows = ReadAnalyticsRows(database);
        if (rows.is_array() && rows.size() >= SESSION_EVENTS) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    ASSERT_TRUE(rows.is_array() && rows.size() == SESSION_EVENTS) << rows.dump(1);

    const json after = ReadAnalyticsRows(database);
    ASSERT_TRUE(after.is_array()) << after;
    EXPECT_EQ(after, rows);
    const json trace = PlayedTrace();
    ASSERT_EQ(after.size(), trace["analytics"].size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(WithoutStamp(after[i]), trace["analytics"][i]) << i;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string check;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &check, nullptr);
    sqlite3_close_v2(db);
    EXPECT_EQ(check, "ok");
}

TEST(AnalyticsRunner, AFolderThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    TempFolder data;
    std::filesystem::permissions(data.path(),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // Permissions do not bind the superuser: it plays as nobody.
    std::string launcher;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root without setpriv";
        launcher = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const json trace = PlayedTrace("--data-dir " + data.path().string(), launcher);
    ASSERT_FALSE(trace.is_discarded());
    std::vector<std::string> errors;
    for (const json& line : trace["log"]) {
        if (line["level"] == "error") errors.push_back(line["text"]);
    }
    ASSERT_EQ(errors.size(), 1u) << trace["log"].dump(1);
    EXPECT_NE(errors[0].find(data.path().string()), std::string::npos) << errors[0];
    // The whole session was played: passed, its progress kept in memory.
    EXPECT_EQ(trace["analytics"].size(), SESSION_EVENTS);
    EXPECT_EQ(trace["preferences"]["LEVEL_COMPLETED"], 7);
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

}  // namespace
