/*
 * Steps the engine through a scripted run and gathers what happened into one JSON document. The
 * constructor prepares the engine, then RunFrames feeds it the script and steps it, storing a
 * snapshot of each frame asked for. Trace joins those snapshots with the final state and the
 * engine's own records. The registered sections and trace keys are callbacks, called when a
 * snapshot or trace is built, so whatever they refer to must live until the last Trace call.
 */
#include "platform/backends/headless/HeadlessRun.h"

#include "platform/analytics/AnalyticsServices.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace Platform {

// Holds the engine by reference, so the engine must outlive the run. The body reads options_
// because the parameter has already been moved from.
HeadlessRun::HeadlessRun(Engine& engine, HeadlessOptions options) : engine_(engine), options_(std::move(options)) {
    engine_.random().Seed(options_.seed);
    engine_.input().SetScreenSize(options_.screenWidth, options_.screenHeight);
    engine_.input().SetDeviceScale(options_.deviceScale);
    engine_.input().SetSafeAreaInsets(options_.safeArea);
    engine_.application().platformName = "headless";
}

// The callback also runs for the snapshot Trace takes as "final". Sections are written last, so
// one named "objects" would replace the built-in list.
void HeadlessRun::AddSection(const std::string& name, std::function<nlohmann::json()> section) {
    sections_.emplace_back(name, std::move(section));
}

void HeadlessRun::AddTraceKey(const std::string& name, std::function<nlohmann::json()> value) {
    traceKeys_.emplace_back(name, std::move(value));
}

void HeadlessRun::Run() { RunFrames(options_.frames); }

// Carries on from the engine's frame count, so repeated calls continue the run; a count of zero or
// less does nothing.
void HeadlessRun::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        // Tested before a frame starts, so the frame in which quitting is requested still
        // completes, with its hook and its snapshot.
        if (engine_.application().quitRequested) break;
        // Script frames count from 1: a frame count of 0 makes this frame 1.
        const std::int64_t frame = engine_.time().frameCount() + 1;
        // Input goes in before the engine steps, so that this frame can react to it.
        script_.Feed(frame, engine_.input());
        engine_.Frame(script_.StepAt(frame).value_or(options_.step));
        if (afterFrame_) afterFrame_();
        // The test for above zero comes first because it keeps the remainder from dividing by
        // zero. With traceEvery 10, frames 10, 20, 30 are stored; one also listed in traceFrames
        // is stored once.
        const bool every = options_.traceEvery > 0 && frame % options_.traceEvery == 0;
        if (every || options_.traceFrames.count(frame)) snapshots_.push_back(Snapshot());
    }
}

namespace {

nlohmann::json Vec(const Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Keys each component's reported state by its type name; enabled components with nothing to report
// are left out.
nlohmann::json DescribeComponents(const GameObject& object) {
    nlohmann::json components = nlohmann::json::object();
    for (const auto& c : object.components()) {
        nlohmann::json state = nlohmann::json::object();
        c->ReportState(state);
        // Set before the empty test, so a disabled component is listed even if it reports nothing
        // else.
        if (!c->enabled()) state["enabled"] = false;
        if (state.empty()) continue;
        std::string key = c->typeName().empty() ? "Component" : c->typeName();
        // Keeps components of one type apart: three named "Mover" become "Mover", "Mover#2" and
        // "Mover#3".
        for (int n = 2; components.contains(key); ++n) key = c->typeName() + "#" + std::to_string(n);
        components[key] = std::move(state);
    }
    return components;
}

// Matches by case-sensitive substring; an empty list selects every object.
bool Selected(const std::string& path, const std::vector<std::string>& only) {
    if (only.empty()) return true;
    for (const auto& part : only) {
        if (path.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

nlohmann::json HeadlessRun::DescribeObjects(const Engine& engine, const std::vector<std::string>& only) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& object : engine.objects()) {
        if (object->IsDestroyed()) continue;
        const std::string path = ObjectPath(object.get());
        if (!Selected(path, only)) continue;
        const Transform& t = object->transform();
        const Quaternion q = t.rotation();
        nlohmann::json entry;
        entry["path"] = path;
        entry["position"] = Vec(t.position());
        entry["rotation"] = nlohmann::json::array({q.x, q.y, q.z, q.w});
        // Usual values are omitted to keep the trace short: no "active" key means active, no
        // "layer" key means layer 0.
        if (!object->activeInHierarchy()) entry["active"] = false;
        if (object->layer() != 0) entry["layer"] = object->layer();
        nlohmann::json components = DescribeComponents(*object);
        if (!components.empty()) entry["components"] = std::move(components);
        list.push_back(std::move(entry));
    }
    return list;
}

nlohmann::json HeadlessRun::Snapshot() const {
    nlohmann::json snap;
    snap["frame"] = engine_.time().frameCount();
    snap["time"] = engine_.time().time();
    snap["scene"] = {{"index", engine_.scenes().activeSceneIndex()}, {"name", engine_.scenes().activeSceneName()}};
    snap["objects"] = DescribeObjects(engine_, options_.only);
    for (const auto& [name, section] : sections_) snap[name] = section();
    return snap;
}

// Copies the stored snapshots rather than moving them, so it can be called more than once; each
// call describes the engine as it is then.
nlohmann::json HeadlessRun::Trace() const {
    nlohmann::json trace;
    // "frames" here is the configured number; a run that quit early has done fewer.
    trace["settings"] = {
        {"step", options_.step},
        {"seed", options_.seed},
        {"screen", {options_.screenWidth, options_.screenHeight}},
        {"deviceScale", options_.deviceScale},
        {"safeArea",
         {options_.safeArea.left, options_.safeArea.top, options_.safeArea.right, options_.safeArea.bottom}},
        {"frames", options_.frames}};
    trace["frames"] = snapshots_;
    trace["final"] = Snapshot();
    nlohmann::json log = nlohmann::json::array();
    for (const LogLine& line : engine_.log().Lines()) {
        log.push_back({{"frame", line.frame},
                       {"level", line.level == LogLevel::Error ? "error" : "normal"},
                       {"text", line.text}});
    }
    trace["log"] = std::move(log);
    nlohmann::json sounds = nlohmann::json::array();
    for (const PlayRecord& play : engine_.audio().playLog()) {
        sounds.push_back({{"frame", play.frame},
                          {"name", play.name},
                          {"clip", play.clip},
                          {"volume", play.volume},
                          {"pitch", play.pitch},
                          {"mode", PlayKindName(play.kind)}});
    }
    trace["sounds"] = std::move(sounds);
    // Present only when records were dropped, so a missing key means the list of sounds is
    // complete.
    if (engine_.audio().droppedPlayRecords() > 0) trace["soundsDropped"] = engine_.audio().droppedPlayRecords();
    trace["unknownSounds"] = engine_.audio().unknownSounds();
    nlohmann::json analytics = nlohmann::json::array();
    for (const AnalyticsEvent& event : engine_.analytics().recorded()) analytics.push_back(ToJson(event));
    trace["analytics"] = std::move(analytics);
    if (engine_.analytics().droppedRecords() > 0) trace["analyticsDropped"] = engine_.analytics().droppedRecords();
    trace["openedURLs"] = engine_.application().OpenedURLs();
    trace["preferences"] = engine_.preferences().Values();
    trace["quitRequested"] = engine_.application().quitRequested;
    // Written last, so a key with a built-in name replaces that entry.
    for (const auto& [name, value] : traceKeys_) trace[name] = value();
    return trace;
}

}  // namespace Platform
