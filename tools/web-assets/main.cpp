// plenara-web-assets: what the browser build is made with besides its code,
// drawn by the game itself at build time:
//
//   --glyphs           print every character the interface letters with
//                      (UTF-8, one line): the set its font is cut down to
//   --web-files DIR    write the web app manifest (manifest.webmanifest) and
//                      the home-screen icons it names (icons/*.png): the
//                      creature on the map's sky, in the map's colours
//
// Exit status: 0 done, 2 bad arguments or a file that cannot be written,
// 3 no GL to render the icons with.

#include "game/GameComponents.h"
#include "game/art/LevelArt.h"
#include "game/map/LevelSelectionController.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserInterface.h"

#ifdef PLENARA_HAVE_FRAME_CAPTURE
#include "platform/backends/gles3/headless/FrameCapture.h"
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NO_RENDERER = 3;

struct Icon {
    int size;
    const char* file;
    const char* purpose;  // "any": the picture fills it; "maskable": the launcher cuts it to its own shape
    bool inManifest;      // the Apple touch icon is named by the page instead
};

const Icon ICONS[] = {
    {192, "icons/icon-192.png", "any", true},
    {512, "icons/icon-512.png", "any", true},
    {512, "icons/icon-maskable-512.png", "maskable", true},
    {180, "icons/apple-touch-icon.png", "any", false},
};

std::string Hex(const Platform::Color& c) {
    char text[8];
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Installed, the game opens like an app: its own window, upright, and the
// map's sky behind the splash and the status bar.
nlohmann::json Manifest() {
    const std::string sky = Hex(Plenara::LevelSelectionController::COLOR1);
    nlohmann::json icons = nlohmann::json::array();
    for (const Icon& icon : ICONS) {
        if (!icon.inManifest) continue;
        const std::string size = std::to_string(icon.size);
        icons.push_back(
            {{"src", icon.file}, {"sizes", size + "x" + size}, {"type", "image/png"}, {"purpose", icon.purpose}});
    }
    return {{"name", "Plenara"},
            {"short_name", "Plenara"},
            {"description", "A creature, fifty floating block puzzles and a diamond at the end of each."},
            {"start_url", "./"},
            {"scope", "./"},
            {"display", "standalone"},
            {"orientation", "portrait"},
            {"background_color", sky},
            {"theme_color", sky},
            {"icons", icons}};
}

#ifdef PLENARA_HAVE_FRAME_CAPTURE
// How far the camera stands from the creature: the plain icon fills most of
// its square, the maskable one keeps the creature inside the middle circle
// four fifths across that every launcher's mask leaves whole.
constexpr float PLAIN_DISTANCE = 1.55f;
constexpr float MASKABLE_DISTANCE = 2.2f;

// The creature alone, turned a little towards the viewer, on the map's sky.
void BuildPortrait(Platform::Engine& engine, float distance) {
    auto sky = engine.materials().GetOrCreate("Map Sky", "Sky");
    sky->SetColor("_Color1", Plenara::LevelSelectionController::COLOR1);
    sky->SetColor("_Color2", Plenara::LevelSelectionController::COLOR2);
    sky->SetColor("_Color3", Plenara::LevelSelectionController::COLOR3);
    engine.renderSettings().SetSkybox(sky);

    Platform::GameObject* creature = engine.CreateObject("Character");
    creature->transform().SetRotation(Platform::Math::AngleAxis(200.0f, Platform::Math::Up));
    Plenara::LevelArt::DressCreature(engine, *creature);

    Platform::GameObject* camera = engine.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>()->fieldOfView = 30.0f;
    const Platform::Vector3 look{0.0f, 0.3f, 0.0f};
    const Platform::Vector3 eye = look + Platform::Vector3(0.0f, 0.35f, -1.0f) * distance;
    camera->transform().SetPosition(eye);
    camera->transform().SetRotation(Platform::Math::LookRotation(look - eye));
    // A few frames, so the creature stands in its idle pose.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
}
#endif

int WriteWebFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir / "icons", ec);
    std::ofstream manifest(dir / "manifest.webmanifest");
    manifest << Manifest().dump(2) << "\n";
    if (!manifest) {
        std::cerr << "plenara-web-assets: cannot write " << (dir / "manifest.webmanifest").string() << "\n";
        return EXIT_BAD_INPUT;
    }
#ifdef PLENARA_HAVE_FRAME_CAPTURE
    for (const Icon& icon : ICONS) {
        Platform::Engine engine;
        Plenara::RegisterGameComponents(engine);
        BuildPortrait(engine, std::string(icon.purpose) == "maskable" ? MASKABLE_DISTANCE : PLAIN_DISTANCE);
        std::string error;
        auto capture = Platform::Gles::FrameCapture::Create(icon.size, icon.size, error);
        if (!capture) {
            std::cerr << "plenara-web-assets: no GL to draw the icons with (" << error << ")\n";
            return EXIT_NO_RENDERER;
        }
        if (std::string err = capture->SavePng(engine, dir / icon.file); !err.empty()) {
            std::cerr << "plenara-web-assets: " << err << "\n";
            return EXIT_BAD_INPUT;
        }
    }
    return 0;
#else
    std::cerr << "plenara-web-assets: this build has no renderer (it needs EGL and libpng)\n";
    return EXIT_NO_RENDERER;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    bool glyphs = false;
    std::string webFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--glyphs") {
            glyphs = true;
        } else if (flag == "--web-files" && i + 1 < argc) {
            webFiles = argv[++i];
        } else {
            std::cerr << "plenara-web-assets: bad argument '" << flag << "' (use --glyphs, --web-files DIR)\n";
            return EXIT_BAD_INPUT;
        }
    }
    if (glyphs) {
        Platform::Engine engine;
        Plenara::RegisterGameComponents(engine);
        std::cout << engine.ui().fonts().GlyphsOf(Platform::Text::DEFAULT_FONT) << "\n";
    }
    return webFiles.empty() ? 0 : WriteWebFiles(webFiles);
}
