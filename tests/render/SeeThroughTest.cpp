// The creature is never lost behind blocks: along every shipped level's
// shortest way, at rest after each swipe, the pixel at the creature's middle
// is drawn by the creature. To tell which renderer wrote that pixel, the
// creature's materials are made to give out one colour that nothing else in a
// level has (no shading, no rim, all emission), so a block drawn over it —
// faded or not — shows as another colour there. Small frames keep the fifty
// levels within a minute on the software renderer.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "game/level/Game.h"
#include "game/level/LevelSolver.h"
#include "game/walk/Character.h"
#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace Plenara;
using Platform::Gles::FrameCapture;
using Platform::Gles::RgbaImage;
using TestSupport::LevelScene;

namespace {

constexpr int WIDTH = 135;
constexpr int HEIGHT = 240;
constexpr int AFTER_REST = 20;  // frames, for a fade to ease all the way
const Platform::Color MARKER{1.0f, 0.0f, 1.0f, 1.0f};

// The body, the tail and the eyes: seen from below, an eye may be what lies
// at the creature's middle.
void MarkTheCreature(Platform::Engine& engine) {
    for (const char* name : {"Creature", "Eye"}) {
        std::shared_ptr<Platform::Material> part = engine.materials().Find(name);
        ASSERT_NE(part, nullptr) << name;
        part->SetColor(Platform::Color(0.0f, 0.0f, 0.0f, 1.0f));
        part->SetColor("_RimColor", Platform::Color(0.0f, 0.0f, 0.0f, 1.0f));
        part->SetColor("_EmissionColor", MARKER);
    }
}

// Magenta, however dimmed by what lies over the creature that is see-through (its glows).
bool IsMarker(const std::uint8_t* p) { return p[1] < 40 && p[0] > 110 && p[2] > 110; }

// "" when the creature's middle shows, else what covers it.
std::string CheckMiddle(FrameCapture& capture, Platform::Engine& engine, const Character& creature) {
    capture.Render(engine);
    RgbaImage image;
    capture.Read(image);
    const Platform::Transform& t = creature.transform();
    const Platform::Vector3 middle = t.position() + t.up() * 0.3f;
    const Platform::Vector3 s = Platform::Camera::Main(engine)->WorldToScreenPoint(middle);
    const int x = static_cast<int>(s.x);
    const int y = HEIGHT - 1 - static_cast<int>(s.y);
    if (s.z <= 0.0f || x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return "off the screen";
    const std::uint8_t* p = image.At(x, y);
    if (IsMarker(p)) return "";
    std::ostringstream out;
    out << "covered at " << x << "," << y << " by " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return out.str();
}

std::vector<Swipe> ShortestWay(int level) {
    LevelScene solving = LevelScene::Shipped(level);
    solving.Frames(1);
    Game* game = Game::Instance(solving.engine);
    if (!game || game->SettleEntry() < 0) return {};
    return LevelSolver(*game).Solve().swipes;
}

}  // namespace

TEST(SeeThroughBlocks, TheCreaturesMiddleShowsAtRestAfterEverySwipeOfEveryLevel) {
    std::string error;
    std::unique_ptr<FrameCapture> capture = FrameCapture::Create(WIDTH, HEIGHT, error, 1);
    if (!capture) GTEST_SKIP() << "No OpenGL ES through EGL on this machine (" << error << ")";
    Platform::Engine probe;
    ASSERT_EQ(probe.scenes().LoadBuildSettings(probe.contentDir() / Plenara::BUILD_FILE).Text(), "");
    const int levels = probe.scenes().sceneCountInBuildSettings() - 1;
    int checked = 0;
    for (int level = 1; level <= levels; ++level) {
        const std::vector<Swipe> swipes = ShortestWay(level);
        ASSERT_FALSE(swipes.empty()) << "level " << level;
        LevelScene scene = LevelScene::Shipped(level);
        scene.engine.input().SetScreenSize(WIDTH, HEIGHT);
        scene.Frames(1);
        Game* game = Game::Instance(scene.engine);
        ASSERT_NE(game, nullptr);
        MarkTheCreature(scene.engine);
        // The heads-up controls, the swipe hint and the cards are laid out in
        // points and would cover most of a frame this small: only the level's
        // own drawing is in question here.
        if (Platform::GameObject* ui = scene.engine.Find("UI")) ui->SetActive(false);
        for (int i = 0; game->inputDisabled() && i < 600; ++i) scene.Frames(1);
        // The last swipe reaches the goal, and the level swings away.
        for (std::size_t step = 0; step + 1 < swipes.size(); ++step) {
            game->InputMove(swipes[step]);
            for (int i = 0; i < 600; ++i) {
                scene.Frames(1);
                if (game->IsIdle()) break;
            }
            scene.Frames(AFTER_REST);
            EXPECT_EQ(CheckMiddle(*capture, scene.engine, *game->character()), "")
                << "level " << level << " after swipe " << step + 1;
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
}

#endif
