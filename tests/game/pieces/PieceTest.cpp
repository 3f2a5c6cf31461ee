// The blocks' shared material follows the creature and the camera; a texture
// scroll moves only its own object's copy.

#include "game/level/Game.h"
#include "game/pieces/Piece.h"
#include "game/pieces/TextureOffsetAnimation.h"
#include "game/walk/Character.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::Vector3;
using Platform::Vector4;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

// Tests two ways of driving a material from frame to frame. In the first, a loaded level's camera
// distance and creature rotation are set by hand, one more frame runs, and the material found by
// name in the engine's library must hold the new values. In the second, two objects start from one
// shared material, and the scroll on one of them must leave the other and the shared original
// alone.
TEST(Piece, FeedsTheCreaturesAxesAndTheCameraDistanceIntoTheSharedMaterial) {
    LevelScene scene(FixtureLevel("pieces.level"));
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    Game* game = Game::Instance(scene.engine);
    ASSERT_NE(game, nullptr);
    game->cameraRig.distance = 10.0f;
    // Turn the creature onto its side: the shading must follow its axes.
    game->character()->transform().SetRotation(Platform::Math::AngleAxis(90.0f, Platform::Math::Forward));
    scene.Frames(1);
    const auto block = scene.engine.materials().Find("Block");
    ASSERT_NE(block, nullptr);
    const Platform::Material& material = *block;
    const Platform::Transform& creature = game->character()->transform();
    // The front vector comes from right() and the side vector from forward(), so the names do not
    // match the transform's. The turn about Forward changes up and right but leaves forward as it
    // was.
    EXPECT_EQ(material.GetVector("_UpVector"), Vector4(creature.up(), 0.0f));
    EXPECT_EQ(material.GetVector("_FrontVector"), Vector4(creature.right(), 0.0f));
    EXPECT_EQ(material.GetVector("_SideVector"), Vector4(creature.forward(), 0.0f));
    // With the distance at 10, the start lies 1 beyond it and the end 6 beyond it.
    EXPECT_FLOAT_EQ(material.GetFloat("_DistanceFallofStart"), 11.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_DistanceFallofEnd"), 16.0f);
}

TEST(TextureOffsetAnimation, ScrollsItsOwnCopyWithRunningTime) {
    Platform::Engine engine;
    auto shared = std::make_shared<Platform::Material>("Water");
    Platform::GameObject* a = engine.CreateObject("a");
    Platform::GameObject* b = engine.CreateObject("b");
    for (Platform::GameObject* o : {a, b}) o->AddComponent<Platform::MeshRenderer>()->SetSharedMaterial(shared);
    a->AddComponent<TextureOffsetAnimation>()->offset = {0.5f, 0.0f};
    // Sixty steps of 1/60 s add up to about one second, so 0.5 per second gives about 0.5; the
    // tolerance below absorbs the rounding.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
    const Platform::Vector2 moved = a->GetComponent<Platform::MeshRenderer>()->material().mainTextureOffset();
    EXPECT_NEAR(moved.x, 0.5f, 1e-4f);  // half a texture width per second
    EXPECT_EQ(shared->mainTextureOffset(), Platform::Vector2(0.0f));
    EXPECT_FALSE(b->GetComponent<Platform::MeshRenderer>()->hasOwnMaterial());
}

}  // namespace
