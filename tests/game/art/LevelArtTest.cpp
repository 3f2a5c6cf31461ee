// A built level comes dressed: every piece drawn, the sky set, the creature
// animated, the block materials fed with the creature's axes.

#include "game/art/BlockShading.h"
#include "game/art/ContactShadows.h"
#include "game/art/CreatureRig.h"
#include "game/art/LevelArt.h"
#include "game/boxes/Stairs.h"
#include "game/level/Game.h"
#include "game/pieces/Piece.h"
#include "game/walk/Character.h"
#include "platform/anim/Animator.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::MeshRenderer;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

// Loads one small level and checks what it looks like once built: which objects carry renderers,
// which materials they share, and how the sky, the eyes and the body change as frames run. The
// engine reference is bound to the engine inside the scene, so the scene must stay declared before
// it. Tests find objects by their path in the level. Those that look at moving or faded things run
// frames first, because the values they read are written while the level runs.
struct LevelArtTest : ::testing::Test {
    LevelScene scene{FixtureLevel("pieces.level")};
    Platform::Engine& engine = scene.engine;

    // A fatal failure here keeps the test body from running, so a level that did not build is
    // reported once by its error text.
    void SetUp() override { ASSERT_EQ(scene.error, ""); }
    Platform::GameObject& Object(const std::string& path) {
        Platform::GameObject* o = engine.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

}  // namespace

// Blocks give up their own renderers and appear in one mesh on the "Level" object, while stairs
// keep a renderer each. Both have to use the library's "Block" material.
TEST_F(LevelArtTest, TheBlocksAreDrawnAsOneStaticStructureAndStairsOnTheirOwn) {
    const auto block = engine.materials().Find("Block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->shader(), "Block");
    // The material is compared with the one in the library rather than by name, so a renderer
    // holding a separate copy would not pass. A copy would miss the shading values written to the
    // library's material.
    auto drawnWithBlock = [&block](const MeshRenderer* r) {
        return r && r->isStatic() && r->sharedMaterial() == block && r->mesh() && r->mesh()->IsValid();
    };
    int blocks = 0;
    int stairs = 0;
    for (Piece* piece : engine.FindObjectsOfType<Piece>()) {
        auto* r = piece->GetComponent<MeshRenderer>();
        if (piece->GetComponent<Stairs>()) {
            EXPECT_TRUE(drawnWithBlock(r)) << piece->gameObject().name;
            ++stairs;
        } else {
            // A plain block with a renderer of its own would be drawn twice, once by itself and
            // once in the level's mesh.
            EXPECT_EQ(r, nullptr) << piece->gameObject().name;
            ++blocks;
        }
    }
    // The two counts belong to pieces.level and have to be changed with it.
    EXPECT_EQ(blocks, 15);
    EXPECT_EQ(stairs, 1);
    const auto* structure = Object("Level").GetComponent<MeshRenderer>();
    EXPECT_TRUE(drawnWithBlock(structure));
}

TEST_F(LevelArtTest, TheMovingPartsGetTheirOwnRenderersAndEffects) {
    struct Case {
        const char* path;
        const char* material;
    };
    const Case meshes[] = {{"Box 1/model", "Box"},
                           {"GravityFlip 1/Graphics", "Gravity Flip"},
                           {"Goal/Diamond", "Goal"},
                           {"Character/Model/Body", "Creature"},
                           {"Character/Eye.L", "Eye"},
                           {"Character/Eye.R", "Eye"},
                           {"Character/Model/Tail/Tail Mesh", "Creature"}};
    // None of these parts may be static, since they move or animate apart from the level's mesh.
    // The material is checked by name here, so an instance that keeps the name would pass as well.
    for (const Case& c : meshes) {
        auto* r = Object(c.path).GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << c.path;
        EXPECT_FALSE(r->isStatic()) << c.path;
        EXPECT_EQ(r->sharedMaterial()->name(), c.material) << c.path;
    }
    // The box's shadow is drawn by the faces under it, from its "shadow" child.
    EXPECT_EQ(Object("Box 1/shadow").GetComponent<Platform::SpriteRenderer>(), nullptr);
    auto* shadows = Object("Level").GetComponent<ContactShadows>();
    ASSERT_NE(shadows, nullptr);
    ASSERT_EQ(shadows->boxShadows.size(), 1u);
    // The level holds the address of the shadow's transform, so it follows the box without being
    // told of each move.
    EXPECT_EQ(shadows->boxShadows.front(), &Object("Box 1/shadow").transform());
    auto* burst = Object("Goal/Particles").GetComponent<Platform::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    // The frames give the sparkle time to emit, and show that the goal's burst does not start by
    // itself meanwhile.
    scene.Frames(30);
    EXPECT_FALSE(burst->isPlaying());  // kept for the moment the goal is reached
    EXPECT_GT(Object("Goal/Diamond/Sparkle").GetComponent<Platform::ParticleSystem>()->particleCount(), 0);
    EXPECT_NE(Object("Character/AfterFallParticles").GetComponent<Platform::ParticleSystem>(), nullptr);
}

TEST_F(LevelArtTest, TheLevelHasItsOwnThreeColourSky) {
    scene.Frames(181);  // faded in from the map's blend colour
    const auto& sky = engine.renderSettings().skybox();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // name such as "Level Sky 3" passes and "Old Level Sky" does not.
    EXPECT_EQ(sky->name().rfind("Level Sky", 0), 0u) << sky->name();
    for (const char* name : {"_Color1", "_Color2", "_Color3"}) EXPECT_TRUE(sky->HasColor(name)) << name;
    // Dark at the top, lighter towards the bottom.
    const auto brightness = [&](const char* name) {
        const Platform::Color c = sky->GetColor(name);
        return c.r + c.g + c.b;
    };
    // Brightness is the plain sum of red, green and blue. Both comparisons are strict, so a sky
    // with two equal bands fails.
    EXPECT_LT(brightness("_Color1"), brightness("_Color2"));
    EXPECT_LT(brightness("_Color2"), brightness("_Color3"));
}

TEST_F(LevelArtTest, BlockAndMarkMaterialsFollowTheCreaturesAxesAndTheCameraDistance) {
    scene.Frames(2);
    const Game* game = Game::Instance(engine);
    ASSERT_NE(game, nullptr);
    const Platform::Transform& creature = game->character()->transform();
    // The marks lying on the faces too, so they fade into the sky with them.
    for (const char* name : {"Block", "Box", "Slide Mark", "Edge Mark"}) {
        const auto m = engine.materials().Find(name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->shader(), "Block") << name;
        // The vectors are compared exactly, so they must be taken from the creature's transform as
        // it stands after the last frame. Mind the pairing: the creature's right feeds the front
        // vector and its forward feeds the side vector.
        EXPECT_EQ(m->GetVector("_UpVector"), Platform::Vector4(creature.up(), 0.0f)) << name;
        EXPECT_EQ(m->GetVector("_FrontVector"), Platform::Vector4(creature.right(), 0.0f)) << name;
        EXPECT_EQ(m->GetVector("_SideVector"), Platform::Vector4(creature.forward(), 0.0f)) << name;
        EXPECT_EQ(m->GetFloat("_DistanceFallofStart"), game->CameraDistance() + 1.0f) << name;
        EXPECT_EQ(m->GetFloat("_DistanceFallofEnd"), game->CameraDistance() + 6.0f) << name;
    }
}

// Needs no level, since the shading is written straight into a bare material. The three axes
// differ, so swapping any two would show, and a distance of 10 gives a falloff from 10 + 1 = 11 to
// 10 + 6 = 16.
TEST(PieceShading, WritesTheFivePropertiesForAnyCreatureAndDistance) {
    Platform::Material m("Block");
    Piece::WriteShading(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 10.0f);
    EXPECT_EQ(m.GetVector("_UpVector"), Platform::Vector4(0, 0, -1, 0));
    EXPECT_EQ(m.GetVector("_FrontVector"), Platform::Vector4(1, 0, 0, 0));
    EXPECT_EQ(m.GetVector("_SideVector"), Platform::Vector4(0, 1, 0, 0));
    EXPECT_EQ(m.GetFloat("_DistanceFallofStart"), 11.0f);
    EXPECT_EQ(m.GetFloat("_DistanceFallofEnd"), 16.0f);
}

TEST_F(LevelArtTest, TheEyesStayWhereTheLevelPutThemAndTurnWithTheModel) {
    Platform::Transform& eye = Object("Character/Eye.L").transform();
    scene.Frames(1);
    EXPECT_NEAR(eye.localPosition().x, -0.1f, 0.02f);
    EXPECT_NEAR(eye.localPosition().y, 0.45f, 0.03f);
    EXPECT_NEAR(eye.localPosition().z, 0.18f, 0.02f);
    // Turned to walk right, the model carries the eyes round with it.
    Platform::Transform& model = Object("Character/Model").transform();
    // The eyes are siblings of the model, not its children, so the turn reaches them only if the
    // rig applies it. A quarter turn about the up axis takes x = -0.1, z = 0.18 to x = 0.18, z =
    // 0.1, which are the numbers expected below.
    model.SetLocalRotation(Platform::Math::AngleAxis(90.0f, Platform::Math::Up));
    scene.Frames(1);
    EXPECT_NEAR(eye.localPosition().x, 0.18f, 0.03f);
    EXPECT_NEAR(eye.localPosition().z, 0.1f, 0.03f);
    EXPECT_NEAR(Platform::Math::Angle(eye.localRotation(), model.localRotation()), 0.0f, 8.0f);
}

TEST_F(LevelArtTest, TheCreaturesAnimatorPosesBodyAndEyes) {
    auto* animator = Object("Character/Model").GetComponent<Platform::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* rig = Object("Character/Model").GetComponent<CreatureRig>();
    ASSERT_NE(rig, nullptr);
    Platform::Transform& body = Object("Character/Model/Body").transform();
    Platform::Transform& eye = Object("Character/Eye.L").transform();
    scene.Frames(2);
    // The rest pose is read after the first frames, once the rig has placed the eyes, and later
    // movements are measured from it.
    const Vector3 eyeAtRest = eye.localPosition();
    const float eyeHeightAtRest = eye.position().y;
    EXPECT_NEAR(body.localPosition().y, 0.0f, 1e-6f);

    animator->SetBool("isWalking", true);
    scene.Frames(7);  // about half a hop
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Walk");
    EXPECT_GT(body.localPosition().y, 0.03f);
    EXPECT_GT(eye.position().y, eyeHeightAtRest + 0.03f);  // the eyes ride along
    // Walking is switched off before the eyes are tested, so that the hop does not mix with the
    // blink.
    animator->SetBool("isWalking", false);

    animator->SetTrigger("Blink");
    scene.Frames(5);
    EXPECT_LT(eye.localScale().y, 0.6f);
    scene.Frames(20);
    EXPECT_NEAR(eye.localScale().y, 1.0f, 0.05f);

    animator->SetTrigger("Eyes_wander");
    // The creature's own blinks may cut in, so look for the wander over the whole second.
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        // Keeps the largest sideways distance seen, in either direction, because the moment of the
        // wander is not fixed.
        furthest = std::max(furthest, std::fabs(eye.localPosition().x - eyeAtRest.x));
    }
    EXPECT_GT(furthest, 0.005f);
    animator->SetBool("DisableEyeMovement", true);
    // A single frame has to bring the eye back, so the switch must take hold at once and not wait
    // for the wander to end.
    scene.Frames(1);
    EXPECT_NEAR(eye.localPosition().x, eyeAtRest.x, 0.002f);  // only the idle breath moves it now

    EXPECT_TRUE(animator->Play("LevelPassed"));
    scene.Frames(20);
    EXPECT_GT(body.localPosition().y, 0.2f);  // the jump for joy
}

// Samples the pose function directly, without a level, every 0.05 up to 3 and in both mirrorings.
// "Unknown" is held to the same limits, so a state name without a pose of its own must still give
// a usable body. At the end the product of the two leans is below zero only if they have opposite
// signs and neither is zero.
TEST(CreaturePoses, EveryStateGivesASaneBodyAtEveryMoment) {
    for (const char* state : {"Idle", "Walk", "Fall", "UnderBox", "LevelPassed", "Intro", "Unknown"}) {
        for (float t = 0.0f; t < 3.0f; t += 0.05f) {
            for (bool mirror : {false, true}) {
                const CreaturePose p = CreatureRig::BodyPose(state, t, mirror);
                EXPECT_TRUE(std::isfinite(p.bob) && std::isfinite(p.lean) && std::isfinite(p.tailSway)) << state;
                EXPECT_GT(p.stretch, 0.5f) << state << " at " << t;
                EXPECT_LT(p.stretch, 1.5f) << state << " at " << t;
                EXPECT_GE(p.bob, 0.0f) << state << " at " << t;  // never sinks into the floor
            }
        }
    }
    // The mirrored walk leans the other way.
    EXPECT_LT(CreatureRig::BodyPose("Walk", 0.1f, false).lean * CreatureRig::BodyPose("Walk", 0.1f, true).lean, 0.0f);
}
