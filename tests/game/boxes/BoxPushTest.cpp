// Pushing a box: what refuses a push, where a push lands, and the slide.

#include "game/boxes/BoxTestSupport.h"
#include "game/boxes/PhysicsObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/AudioLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Plenara;
using namespace BoxTest;
using TestSupport::Plays;
namespace Math = Platform::Math;

namespace {

// A trigger volume filling a whole cell.
void PlaceTrigger(Platform::Engine& engine, const Vector3& cell) {
    Platform::GameObject* object = engine.CreateObject("Trigger");
    object->transform().SetPosition(cell);
    auto* collider = object->AddComponent<Platform::BoxCollider>();
    // The volume must count as a trigger, as a solid collider in that cell would be a block and
    // the push would be refused.
    collider->isTrigger = true;
    collider->Refresh();
}

TEST(BoxPush, AcceptsAPushOnlyIntoAFreeCellAndWithNothingOnTop) {
    // restsAt is where the box ends after any fall, not just after the slide: the top box of the
    // stack starts at y 2, slides to x 2 and comes to rest at y 1. For a refused push it equals
    // the start.
    struct Case {
        const char* what;
        Vector3 box;
        Vector3 direction;
        bool accepted;
        Vector3 restsAt;
        bool triggerAhead = false;
    };
    const Case cases[] = {
        {"free cell ahead", {1, 1, 3}, {1, 0, 0}, true, {2, 1, 3}},
        {"free cell towards -z", {1, 1, 3}, {0, 0, -1}, true, {1, 1, 2}},
        {"block ahead", {4, 1, 3}, {1, 0, 0}, false, {4, 1, 3}},
        {"block behind, free ahead", {4, 1, 3}, {-1, 0, 0}, true, {3, 1, 3}},
        {"box ahead", {7, 1, 3}, {1, 0, 0}, false, {7, 1, 3}},
        {"box on top", {1, 1, 1}, {1, 0, 0}, false, {1, 1, 1}},
        {"top box of a stack, falls one cell after", {1, 2, 1}, {1, 0, 0}, true, {2, 1, 1}},
        {"the creature ahead", {4, 1, 1}, {1, 0, 0}, false, {4, 1, 1}},
        {"a trigger volume ahead", {7, 1, 1}, {1, 0, 0}, true, {8, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh level, so a box moved by one case cannot block or support a box
        // in the next.
        SettledLevel level("box-push.level");
        if (c.triggerAhead) PlaceTrigger(level.engine(), c.box + c.direction);
        PhysicsObject* box = BoxAt(level.engine(), c.box);
        ASSERT_NE(box, nullptr);

        EXPECT_EQ(box->Push(c.direction, PUSH_SPEED), c.accepted);
        // Checked before any frame runs: an accepted push starts the slide at once, and a refused
        // one leaves the box idle.
        EXPECT_EQ(box->isMoving(), c.accepted);
        EXPECT_EQ(Plays(level.engine(), "Box Push"), c.accepted ? 1 : 0);
        ASSERT_GE(Settle(level.scene), 0);
        EXPECT_EQ(box->transform().position(), c.restsAt);
        EXPECT_TRUE(box->isEnabled());
        // The collider is off during a slide, so this shows that it came back; without it later
        // pushes and rays would pass through the box.
        EXPECT_TRUE(box->boxCollider()->enabled());
    }
}

TEST(BoxPush, LandsOnTheGridFromAnOffAxisDirectionOrAnOffGridStart) {
    struct Case {
        const char* what;
        // The position the box is moved to before the push; it is looked up by its proper cell
        // first.
        Vector3 start;
        Vector3 direction;
    };
    const Case cases[] = {
        {"direction turned a little towards +z", {1, 1, 3}, {1, 0, 0.2f}},
        {"direction turned a little towards -z", {1, 1, 3}, {1, 0, -0.3f}},
        {"direction tilted a little upwards", {1, 1, 3}, {1, 0.1f, 0}},
        {"box standing a little off its cell", {1.04f, 1.0f, 2.97f}, {1, 0, 0}},
        {"both", {0.97f, 1.0f, 3.03f}, {2, 0, 0.3f}},
    };
    // One answer for all cases, compared exactly below, so small errors in start or direction must
    // not survive. In the last case a start of (0.97, 1, 3.03) and a direction of length about 2
    // still give (2, 1, 3): the direction's length does not add a second cell.
    const Vector3 neighbour{2, 1, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettledLevel level("box-push.level");
        PhysicsObject* box = BoxAt(level.engine(), {1, 1, 3});
        ASSERT_NE(box, nullptr);
        box->transform().SetPosition(c.start);
        ASSERT_TRUE(box->Push(c.direction, PUSH_SPEED));
        ASSERT_GE(Settle(level.scene), 0);
        EXPECT_EQ(box->transform().position(), neighbour);
    }
}

TEST(BoxPush, RefusesAPushWithoutDirectionOrSpeed) {
    SettledLevel level("box-push.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 1, 3});
    ASSERT_NE(box, nullptr);
    // Each argument is made zero on its own, so neither check can hide behind the other.
    EXPECT_FALSE(box->Push(Vector3(0.0f), PUSH_SPEED));
    EXPECT_FALSE(box->Push({1, 0, 0}, 0.0f));
    EXPECT_FALSE(box->isMoving());
    EXPECT_EQ(Plays(level.engine(), "Box Push"), 0);
}

TEST(BoxPush, ABusyBoxTakesAPushWithoutChangingItsMotion) {
    SettledLevel level("box-push.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 2, 1});  // the top box of the stack
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Push({1, 0, 0}, PUSH_SPEED));
    // Three frames leave the box in mid-slide, so the next push meets a moving box.
    level.scene.Frames(3);
    // Sliding: a push the other way is accepted and ignored.
    EXPECT_TRUE(box->Push({0, 0, -1}, PUSH_SPEED));
    EXPECT_TRUE(box->isMoving());
    // The limit on frames keeps a box that never stops from hanging the test; the assertion after
    // the loop then fails if the fall has not begun.
    for (int frame = 0; frame < SETTLE_LIMIT && box->isMoving(); ++frame) level.scene.Frames(1);
    // Falling off the stack: the same.
    ASSERT_TRUE(box->isFalling());
    EXPECT_TRUE(box->Push({0, 0, 1}, PUSH_SPEED));
    // The push returned true, yet no new slide began: true here does not mean that the box will
    // move in that direction.
    EXPECT_FALSE(box->isMoving());
    EXPECT_EQ(Plays(level.engine(), "Box Push"), 1);
    ASSERT_GE(Settle(level.scene), 0);
    // One cell along x from the first push and one down from the fall; either ignored push would
    // have changed z.
    EXPECT_EQ(box->transform().position(), Vector3(2, 1, 1));
}

TEST(BoxPush, SlidesOneCellInTheFramesOfItsSpeedRecordingOnePointPerFrame) {
    SettledLevel level("box-push.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 1, 3});
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->undoSteps().empty());  // the level stored its first record at start
    const Vector3 start = box->transform().position();
    const Vector3 end{2, 1, 3};
    // Crossing one cell takes 1 / PUSH_SPEED seconds, turned into whole frames.
    const int slideFrames = FramesFor(1.0f / PUSH_SPEED);
    Platform::Physics& physics = level.engine().physics();
    // Casts from two units above the box straight down, past its centre, and reports whether this
    // box is the first solid thing hit. The ray follows the box, so a miss during the slide comes
    // from the disabled collider and not from the box having moved away.
    auto rayHitsBox = [&] {
        Platform::RaycastHit hit;
        const Vector3 above = box->transform().position() + Vector3(0, 2, 0);
        return physics.Raycast(above, {0, -1, 0}, hit, 5.0f, Platform::LayerMask::AllLayers,
                               Platform::QueryTriggers::Ignore) &&
               hit.collider == box->boxCollider();
    };
    ASSERT_TRUE(rayHitsBox());

    ASSERT_TRUE(box->Push({1, 0, 0}, PUSH_SPEED));
    // The first advance happens in the push's own frame.
    for (int frame = 1; frame < slideFrames; ++frame) {
        EXPECT_TRUE(box->isMoving()) << frame;
        EXPECT_FALSE(box->boxCollider()->enabled()) << frame;
        EXPECT_FALSE(rayHitsBox()) << frame;
        level.scene.Frames(1);
    }
    // The box has arrived but still counts as moving. The slide ends, and the collider returns,
    // only on the following frame.
    EXPECT_TRUE(box->isMoving());
    EXPECT_TRUE(Near(box->transform().position(), end));
    level.scene.Frames(1);
    EXPECT_FALSE(box->isMoving());
    EXPECT_TRUE(box->boxCollider()->enabled());
    EXPECT_TRUE(rayHitsBox());
    // The slide hands over to the gravity routine, which finds the box at rest.
    EXPECT_TRUE(box->isFalling());
    ASSERT_GE(Settle(level.scene), 0);
    EXPECT_EQ(box->transform().position(), end);

    const std::vector<Vector3>& path = *box->undoSteps().back().movementPath;
    // Fatal, because the loop below indexes the path by slideFrames.
    ASSERT_EQ(static_cast<int>(path.size()), slideFrames);
    for (int i = 0; i < slideFrames; ++i) {
        // Straight and even: each frame covers the speed's share of the cell.
        const float covered = std::min(1.0f, static_cast<float>(i + 1) * STEP * PUSH_SPEED);
        EXPECT_TRUE(Near(path[static_cast<std::size_t>(i)], Math::Lerp(start, end, covered))) << i;
    }
    // A box that was supported all along makes no landing sound, although its gravity routine ran.
    EXPECT_EQ(Plays(level.engine(), "Box Hit Ground"), 0);
}

}  // namespace
