// Which blocks hide a point from the camera: those the line of sight passes
// through or passes within a margin of, nearest the camera first; not one
// beyond the point.

#include "game/art/SeeThroughBlocks.h"
#include "game/level/Game.h"
#include "game/pieces/Goal.h"
#include "game/walk/Character.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::Vector3;
using Occluder = SeeThroughBlocks::Occluder;

namespace {

std::vector<Vector3> Centres(const std::vector<Occluder>& hiding) {
    std::vector<Vector3> out;
    for (const Occluder& o : hiding) out.push_back(o.centre);
    return out;
}

}  // namespace

TEST(SeeThroughBlocks, TheBlocksOnTheLineOfSightHideWhatLiesBehindThem) {
    const std::vector<Occluder> blocks = {
        {{3.0f, 0.0f, 0.0f}, Vector3(0.5f)},           // on the line, far from the eye
        {{1.0f, 0.0f, 0.0f}, Vector3(0.5f)},           // on the line, near
        {{2.0f, 1.0f, 0.0f}, Vector3(0.5f)},           // above the line, its foot 0.5 off it
        {{6.0f, 0.0f, 0.0f}, Vector3(0.5f)},           // beyond the point
        {{2.0f, 0.0f, 0.25f}, {0.25f, 0.25f, 0.25f}},  // a half step the line passes through
    };
    const Vector3 eye(-2.0f, 0.0f, 0.2f);
    const Vector3 point(5.0f, 0.0f, 0.2f);
    const std::vector<Vector3> hiding = Centres(SeeThroughBlocks::Hiding(blocks, eye, point, 0.02f));
    const std::vector<Vector3> expected = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.25f}, {3.0f, 0.0f, 0.0f}};
    EXPECT_EQ(hiding, expected);

    // A line that passes a block by less than the margin counts it; one farther off does not.
    const std::vector<Occluder> one = {{{0.0f, 0.0f, 0.0f}, Vector3(0.5f)}};
    EXPECT_EQ(SeeThroughBlocks::Hiding(one, {-3.0f, 0.55f, 0.0f}, {3.0f, 0.55f, 0.0f}, 0.1f).size(), 1u);
    EXPECT_TRUE(SeeThroughBlocks::Hiding(one, {-3.0f, 0.65f, 0.0f}, {3.0f, 0.65f, 0.0f}, 0.1f).empty());
}

TEST(SeeThroughBlocks, OnlyADiamondNearerThanTheCreatureIsSeenThroughToAtEveryLevelsStart) {
    Platform::Engine probe;
    ASSERT_EQ(probe.scenes().LoadBuildSettings(probe.contentDir() / Plenara::BUILD_FILE).Text(), "");
    for (int level = 1; level < probe.scenes().sceneCountInBuildSettings(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestSupport::LevelScene scene = TestSupport::LevelScene::Shipped(level);
        ASSERT_EQ(scene.error, "");
        ASSERT_GE(scene.Enter(), 0);
        scene.Frames(30);  // the fades have eased in
        const auto* seeThrough = scene.engine.FindObjectOfType<SeeThroughBlocks>();
        const auto* goal = scene.engine.FindObjectOfType<Goal>();
        ASSERT_TRUE(seeThrough && goal);
        const Vector3 eye = Platform::Camera::Main(scene.engine)->transform().position();
        const Vector3 creature = Game::Instance(scene.engine)->character()->transform().position();
        const float creatureDistance = glm::length(creature - eye);
        const float goalDistance = glm::length(goal->transform().position() - eye);
        for (const auto& [cell, fade] : seeThrough->fades()) {
            if (fade.hidesCreature) continue;
            EXPECT_LT(goalDistance, creatureDistance + 0.5f)
                << "a block at " << fade.occluder.centre.x << " " << fade.occluder.centre.y << " "
                << fade.occluder.centre.z << " fades for a diamond beyond the creature";
        }
    }
}
