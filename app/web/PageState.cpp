/*
 * Gathers the state of a running game into one JSON object, built anew on each call with nothing
 * kept in between. Small helpers each turn one part of the engine or the web loop into a JSON
 * value, and the function at the end puts these under their keys beside the scene, frame,
 * preference and touch figures. Parts that can be absent are handled in two ways: without a level
 * controller, its creature or a main camera the key is left out, while a missing settings panel
 * gives null.
 */
#include "app/web/PageState.h"

#include "game/level/Game.h"
#include "game/settings/SettingsPanel.h"
#include "game/walk/Character.h"
#include "platform/audio/Audio.h"
#include "platform/backends/web/WebLoop.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElement.h"

namespace Plenara::Web {

namespace {

// A braced list of plain numbers becomes a JSON array, here [x, y, z]. The lists of name and value
// pairs further down become objects instead.
nlohmann::json Vec(const Platform::Vector3& v) { return {v.x, v.y, v.z}; }

nlohmann::json Rgb(const Platform::Color& c) { return {c.r, c.g, c.b}; }

// The sky's gradient, top of the screen to bottom.
nlohmann::json Sky(Platform::Engine& engine) {
    // The skybox is dereferenced directly, so the render settings must hold one by the time the
    // state is asked for.
    const Platform::Material& sky = *engine.renderSettings().skybox();
    return {{"top", Rgb(sky.GetColor("_Color1"))},
            {"middle", Rgb(sky.GetColor("_Color2"))},
            {"bottom", Rgb(sky.GetColor("_Color3"))}};
}

nlohmann::json Audio(Platform::Engine& engine, const Platform::Web::WebLoop& loop) {
    // Taken once as a local copy, so all the figures below belong to the same reading.
    const Platform::Web::AudioFigures f = loop.audio().Figures();
    // The frame in which each footstep was asked for, newest last.
    nlohmann::json footsteps = nlohmann::json::array();
    for (const Platform::PlayRecord& r : engine.audio().playLog()) {
        if (r.name == "Sfx Footstep") footsteps.push_back(r.frame);
    }
    nlohmann::json groupPeaks = nlohmann::json::object();
    const std::vector<std::string>& groups = engine.audio().groupNames();
    // Group 0 is left out. Names and peaks share an index, and a group with no peak yet reads 0:
    // with four names and three peaks, the last group gets 0 and nothing is read past the end.
    for (std::size_t g = 1; g < groups.size(); ++g)
        groupPeaks[groups[g]] = g < f.groupPeaks.size() ? f.groupPeaks[g] : 0.0f;
    return {{"running", f.running},         {"contextRate", f.contextRate},     {"bufferFrames", f.bufferFrames},
            {"baseLatency", f.baseLatency}, {"outputLatency", f.outputLatency}, {"buffersMixed", f.buffersMixed},
            {"footstepFrames", footsteps},  {"groupPeaks", groupPeaks}};
}

nlohmann::json Loop(const Platform::Web::WebLoop& loop) {
    const Platform::Web::LoopStats& s = loop.stats();
    const Platform::Web::WebCanvas& canvas = loop.canvas();
    // Before the first frame the mean is given as 0, since 0/0 would be NaN, which JSON cannot
    // hold. After that it is the sum over the count: a cost of 30 over 10 frames gives 3.
    return {{"callbacks", s.callbacks},
            {"steps", s.steps},
            {"frames", s.frames},
            {"droppedSteps", s.droppedSteps},
            {"firstFrameAt", s.firstFrameAt},
            {"frameCostMean", s.frames > 0 ? s.frameCostSum / static_cast<double>(s.frames) : 0.0},
            {"frameCostMax", s.frameCostMax},
            {"width", canvas.width()},
            {"height", canvas.height()},
            {"pixelRatio", canvas.pixelRatio()},
            {"renderScale", s.renderScale},
            {"keepAwake", s.keepAwake},
            {"safeInsets",
             {{"left", canvas.safeInsets().left},
              {"right", canvas.safeInsets().right},
              {"top", canvas.safeInsets().top},
              {"bottom", canvas.safeInsets().bottom}}}};
}

// Every button on the screen by object name: its rectangle in pixels from
// the bottom-left, as {x, y, width, height}.
nlohmann::json Buttons(Platform::Engine& engine) {
    // Starting from an object makes a screen without buttons read {} and not null. Names are the
    // keys, so of two buttons with the same name the later one found stays.
    nlohmann::json out = nlohmann::json::object();
    for (Platform::Button* button : engine.FindObjectsOfType<Platform::Button>()) {
        const auto* element = button->gameObject().GetComponent<Platform::UIElement>();
        if (!element) continue;
        const Platform::ScreenRect rect = element->GetScreenRect();
        out[button->gameObject().name] = {rect.min.x, rect.min.y, rect.size().x, rect.size().y};
    }
    return out;
}

// The settings panel: open or not, its rows' values, its sliders' tracks
// (as Buttons gives rectangles), and where the map's gear is on the screen.
nlohmann::json SettingsState(Platform::Engine& engine) {
    SettingsPanel* panel = engine.FindObjectOfType<SettingsPanel>(true);
    if (!panel) return nullptr;
    nlohmann::json out;
    // The panel writes into the object first, and the tracks and the gear are added to it
    // afterwards, so those two keys would replace any of the same name.
    panel->ReportState(out);
    for (std::size_t i = 0; i < SettingsRows().size(); ++i) {
        // Track takes the row's index among all rows, not among the sliders. Skipped rows
        // therefore still count: sliders in rows 0 and 3 ask for Track(0) and Track(3).
        if (SettingsRows()[i].kind != SettingsRowKind::Slider) continue;
        const Platform::ScreenRect r = panel->Track(i);
        out["tracks"][SettingsRows()[i].name] = {r.min.x, r.min.y, r.size().x, r.size().y};
    }
    const Platform::GameObject* gear = engine.Find("Settings");
    // The gear is an object in the world, so its place on the screen depends on the camera.
    // Without either one the key is missing, and the projected point's z is dropped.
    if (Platform::Camera* camera = Platform::Camera::Main(engine); gear && camera) {
        const Platform::Vector3 at = camera->WorldToScreenPoint(gear->transform().position());
        out["gear"] = {at.x, at.y};
    }
    return out;
}

}  // namespace

// Both arguments must be live. The page's entry point checks its two pointers before calling this
// and answers "null" itself until both exist.
nlohmann::json PageState(Platform::Engine& engine, const Platform::Web::WebLoop& loop) {
    nlohmann::json out;
    out["scene"] = engine.scenes().activeSceneIndex();
    out["sceneName"] = engine.scenes().activeSceneName();
    out["frame"] = engine.time().frameCount();
    out["loop"] = Loop(loop);
    out["preferences"] = engine.preferences().Values();
    out["sky"] = Sky(engine);
    out["touches"] = engine.input().touchCount();
    out["rawTouches"] = engine.input().rawTouchCount();
    out["buttons"] = Buttons(engine);
    out["audio"] = Audio(engine, loop);
    out["settings"] = SettingsState(engine);
    if (Game* game = Game::Instance(engine)) {
        nlohmann::json state;
        game->ReportState(state);
        out["game"] = state;
        // The creature is reached through the level controller, so its key can only appear
        // together with "game".
        if (Character* character = game->character()) {
            nlohmann::json c;
            character->ReportState(c);
            // Added after the creature's own report, so this position is the one that stays if the
            // report has a key of that name.
            c["position"] = Vec(character->transform().position());
            out["character"] = c;
        }
    }
    if (Platform::Camera* camera = Platform::Camera::Main(engine)) {
        out["camera"] = {{"position", Vec(camera->transform().position())},
                         {"forward", Vec(camera->transform().forward())}};
    }
    return out;
}

}  // namespace Plenara::Web
