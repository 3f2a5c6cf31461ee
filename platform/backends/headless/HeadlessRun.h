#pragma once
// A headless run: fixed time step, scripted input, a JSON trace.
//
// The same engine the windowed builds use, stepped frame by frame with a
// fixed step and no window, so that the same scene, script, seed and step give
// the same trace, byte for byte.

#include "platform/backends/headless/InputScript.h"
#include "platform/input/Input.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class Engine;

struct HeadlessOptions {
    float step = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 960;
    float deviceScale = 1.0f;
    ScreenInsets safeArea;
    std::int64_t frames = 60;
    // Snapshot every K-th frame (0: none), and these frames too.
    std::int64_t traceEvery = 0;
    std::set<std::int64_t> traceFrames;
    // Restrict object snapshots to objects whose path contains one of these.
    std::vector<std::string> only;
};

class HeadlessRun {
public:
    HeadlessRun(Engine& engine, HeadlessOptions options);

    void SetScript(InputScript script) { script_ = std::move(script); }
    // Extra parts of every snapshot (sounds played, analytics events, ...).
    void AddSection(const std::string& name, std::function<nlohmann::json()> section);
    // Extra top-level keys of the trace, filled in when it is printed (events
    // a game keeps for the whole run, say).
    void AddTraceKey(const std::string& name, std::function<nlohmann::json()> value);

    // Called after every frame, once the frame's sound requests are queued.
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    // Runs the configured number of frames.
    void Run();
    void RunFrames(std::int64_t count);

    // {"frames": [snapshots asked for], "final": snapshot, "log": [...], ...}
    nlohmann::json Trace() const;
    nlohmann::json Snapshot() const;

    static nlohmann::json DescribeObjects(const Engine& engine, const std::vector<std::string>& only);

private:
    Engine& engine_;
    HeadlessOptions options_;
    InputScript script_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> sections_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> traceKeys_;
    std::function<void()> afterFrame_;
    nlohmann::json snapshots_ = nlohmann::json::array();
};

}  // namespace Platform
