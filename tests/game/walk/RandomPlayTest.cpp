// Random play on the fixture levels: whatever the swipes, the creature stays on
// the walk graph, boxes stay on the grid, and undoing every step restores the
// level's start exactly.

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/physics/Physics.h"
#include "platform/services/Random.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
namespace Math = Platform::Math;

namespace {

// Position and rotation of one object, kept by value so that later moves of the object don't alter
// a stored start.
struct Pose {
    Vector3 position;
    Platform::Quaternion rotation;
};

// The character comes first, then the boxes in list order. Start and end are compared index by
// index, so the list must keep its order through play and undo.
std::vector<Pose> Poses(const Game& game) {
    std::vector<Pose> poses{{game.character()->transform().position(), game.character()->transform().rotation()}};
    for (const PhysicsObject* box : game.physicsObjects()) {
        poses.push_back({box->transform().position(), box->transform().rotation()});
    }
    return poses;
}

// Length 1 and largest component 1 together force the other two to about 0. (0, -1, 0) passes;
// (0.71, 0.71, 0) has length 1 but a largest part of 0.71, and (1, 1, 0) has length 1.41, so both
// fail.
bool OnWorldAxis(const Vector3& v) {
    const Vector3 a = glm::abs(v);
    const float largest = std::max({a.x, a.y, a.z});
    return std::fabs(glm::length(v) - 1.0f) < 1e-4f && std::fabs(largest - 1.0f) < 1e-4f;
}

// A negative result counts as failure but doesn't end the test, so the checks that follow still
// report where things stood.
void Settle(Game& game) {
    if (game.Settle() < 0) ADD_FAILURE() << "the level did not settle";
}

TEST(RandomPlay, StepsKeepTheInvariantsAndUndoRestoresTheStart) {
    const Swipe swipes[] = {Swipe::topLeft, Swipe::topRight, Swipe::bottomRight, Swipe::bottomLeft};
    for (const char* file : {"walk.level", "drop.level", "edges.level", "flip.level", "pieces.level"}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(file) + " seed " + std::to_string(seed));
            LevelScene scene(FixtureLevel(file));
            ASSERT_EQ(scene.error, "");
            ASSERT_GE(scene.Enter(), 0);
            Game* game = Game::Instance(scene.engine);
            ASSERT_NE(game, nullptr);
            Settle(*game);
            // Taken after settling, so whatever moves on entry belongs to the start that undo must
            // reach.
            const std::vector<Pose> start = Poses(*game);
            Platform::Random random(seed);
            constexpr int STEPS = 25;
            for (int i = 0; i < STEPS && game->state() == GameState::InProgress; ++i) {
                // The array has four entries, so Range must exclude its upper bound.
                game->InputMove(swipes[random.Range(0, 4)]);
                Settle(*game);
                const Character& c = *game->character();
                EXPECT_TRUE(OnWorldAxis(c.transform().up())) << "step " << i;
                // On a walk node, or where a walk off an edge set it down on a face
                // that carries none (a "noface"): then it stands right on the surface.
                const Vector3 up = c.transform().up();
                // The ray runs from 0.1 above the feet to 0.1 below them, which allows a small
                // offset either way.
                const bool onSurface =
                    scene.engine.physics().Raycast(c.transform().position() + 0.1f * up, -up, 0.2f,
                                                   Platform::LayerMask::AllLayers, Platform::QueryTriggers::Ignore);
                EXPECT_TRUE(c.GetCenterPoint(c.transform().position()) != nullptr || onSurface) << "step " << i;
                for (const PhysicsObject* box : game->physicsObjects()) {
                    if (!box->isEnabled()) continue;
                    const Vector3 p = box->transform().position();
                    EXPECT_TRUE(Math::Approximately(p, Math::RoundHalfEven(p), 1e-4f)) << "step " << i;
                }
            }
            if (game->state() != GameState::InProgress) continue;  // a random walk found the goal
            // One undo more than the most swipes made: it also covers calls with no step left to
            // take back.
            for (int i = 0; i < STEPS + 1; ++i) {
                game->Undo();
                Settle(*game);
            }
            const std::vector<Pose> end = Poses(*game);
            ASSERT_EQ(end.size(), start.size());
            for (std::size_t k = 0; k < start.size(); ++k) {
                EXPECT_TRUE(Math::Approximately(end[k].position, start[k].position, 1e-4f)) << "object " << k;
                // q and -q are the same rotation, so a dot product of -1 counts as equal too.
                EXPECT_LT(std::fabs(std::fabs(glm::dot(end[k].rotation, start[k].rotation)) - 1.0f), 1e-4f)
                    << "object " << k;
            }
        }
    }
}

}  // namespace
