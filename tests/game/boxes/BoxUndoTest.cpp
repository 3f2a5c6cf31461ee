// A box's undo records: going back to the state before a push, at once or
// retracing the recorded path, and what a record holds.

#include "game/boxes/BoxTestSupport.h"
#include "game/boxes/PhysicsObject.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plenara;
using namespace BoxTest;
namespace Math = Platform::Math;

namespace {

constexpr float UNDO_TIME = 0.14f;

void ExpectShownAndSolid(const PhysicsObject& box) {
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(box.boxCollider()->enabled());
    EXPECT_TRUE(box.model()->activeSelf());
    EXPECT_TRUE(box.shadow()->activeSelf());
    for (const Platform::GameObject* child : box.children()) EXPECT_TRUE(child->activeSelf()) << child->name;
}

// Runs a box's animated undo as the level controller does, one advance per frame.
class AnimatedUndo {
public:
    explicit AnimatedUndo(PhysicsObject& box) : handle_(box.StartCoroutine(box.AnimateUndo())) {}
    bool Running() const { return handle_.IsRunning(); }

private:
    Platform::TaskHandle handle_;
};

TEST(BoxUndo, BringsAPushedBoxBackEnabledExactlyToItsRecord) {
    struct Case {
        const char* what;
        Vector3 direction;
        Vector3 restsAt;
        bool animated;
    };
    const Case cases[] = {
        {"slid and fell two cells, at once", {1, 0, 0}, {2, -1, 0}, false},
        {"slid and fell two cells, animated", {1, 0, 0}, {2, -1, 0}, true},
        {"slid into the void, at once", {0, 0, 1}, {1, -19, 1}, false},
        {"slid into the void, animated", {0, 0, 1}, {1, -19, 1}, true},
    };
    const Vector3 start{1, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettledLevel level("box-fall.level");
        PhysicsObject* box = BoxAt(level.engine(), start);
        ASSERT_NE(box, nullptr);
        const Platform::Quaternion rotation = box->transform().rotation();
        box->StoreUndo();  // as the level does before each step
        const std::size_t records = box->undoSteps().size();
        ASSERT_TRUE(box->Push(c.direction, PUSH_SPEED));
        ASSERT_GE(Settle(level.scene), 0);
        ASSERT_EQ(box->transform().position(), c.restsAt);

        if (c.animated) {
            AnimatedUndo undo(*box);
            // The first frame already shows the box at the end of its slide,
            // not where it fell to, and visible again.
            const Vector3 first = box->transform().position();
            EXPECT_TRUE(Near(first, start + c.direction, 0.2f)) << first.x << " " << first.y << " " << first.z;
            ExpectShownAndSolid(*box);
            Vector3 previous = first;
            for (int frame = 1; frame < FramesFor(UNDO_TIME); ++frame) {
                level.scene.Frames(1);
                const Vector3 now = box->transform().position();
                // Back along the slide, never off it.
                EXPECT_NEAR(now.y, start.y, 1e-5f) << frame;
                EXPECT_LE(Math::Distance(now, start), Math::Distance(previous, start) + 1e-5f) << frame;
                previous = now;
            }
            EXPECT_TRUE(undo.Running());
            level.scene.Frames(1);
            EXPECT_FALSE(undo.Running());
        } else {
            box->Undo();
        }
        EXPECT_EQ(box->transform().position(), start);
        EXPECT_EQ(box->transform().rotation(), rotation);
        EXPECT_EQ(box->undoSteps().size(), records - 1);
        EXPECT_FALSE(box->isMoving());
        EXPECT_FALSE(box->isFalling());
        ExpectShownAndSolid(*box);
        // Back on its ledge, it stays there.
        box->ProcessGravity();
        ASSERT_GE(Settle(level.scene), 0);
        EXPECT_EQ(box->transform().position(), start);
    }
}

TEST(BoxUndo, UndoingAStairsRideRetracesItAndSquaresTheModelAgain) {
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        SettledLevel level("box-stairs.level");
        PhysicsObject* box = BoxAt(level.engine(), {1, -1, 0});
        ASSERT_NE(box, nullptr);
        ASSERT_GT(Math::Angle(box->model()->transform().rotation(), Math::Identity()), 90.0f);
        // Only the level's first record: undoing returns to it and keeps it.
        ASSERT_EQ(box->undoSteps().size(), 1u);

        if (animated) {
            AnimatedUndo undo(*box);
            for (int frame = 0; frame < SETTLE_LIMIT && undo.Running(); ++frame) {
                // Both rides run along the line y = x - 2; so does the way back.
                const Vector3 now = box->transform().position();
                EXPECT_NEAR(now.y, now.x - 2.0f, 1e-4f) << frame;
                EXPECT_NEAR(now.z, 0.0f, 1e-5f) << frame;
                level.scene.Frames(1);
            }
            EXPECT_FALSE(undo.Running());
        } else {
            box->Undo();
        }
        EXPECT_EQ(box->transform().position(), Vector3(3, 1, 0));
        EXPECT_EQ(box->model()->transform().localRotation(), Math::Identity());
        EXPECT_EQ(box->model()->transform().localPosition(), Vector3(0.0f));
        EXPECT_EQ(box->undoSteps().size(), 1u);
    }
}

TEST(BoxUndo, ARecordHoldsTheStateAndThePathBelongsToTheNewestRecord) {
    SettledLevel level("box-push.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 1, 3});
    ASSERT_NE(box, nullptr);
    box->StoreUndo();
    const PhysicsObjectUndo before = box->undoSteps().back();
    EXPECT_EQ(before.position, Vector3(1, 1, 3));
    EXPECT_TRUE(before.enabledState);
    EXPECT_TRUE(before.movementPath->empty());

    ASSERT_TRUE(box->Push({1, 0, 0}, PUSH_SPEED));
    ASSERT_GE(Settle(level.scene), 0);
    box->StoreUndo();
    // The slide went to the record taken before it, the new record starts empty.
    const std::vector<PhysicsObjectUndo>& records = box->undoSteps();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].movementPath->empty());
    EXPECT_EQ(records[1].movementPath->size(), static_cast<std::size_t>(FramesFor(1.0f / PUSH_SPEED)));
    EXPECT_EQ(records[1].movementPath->back(), Vector3(2, 1, 3));
    EXPECT_TRUE(records[2].movementPath->empty());
    EXPECT_EQ(records[2].position, Vector3(2, 1, 3));
    // The record handed out shares its path with the stack.
    EXPECT_EQ(before.movementPath, records[1].movementPath);
}

TEST(BoxUndo, ABoxWithoutRecordsRecordsNothingAndUndoesNothing) {
    Platform::Engine engine;
    PhysicsObject* box = nullptr;
    {
        Platform::Engine::CreationBatch batch(engine);
        Platform::GameObject* object = engine.CreateObject("Box");
        object->transform().SetPosition({4, 0, 0});
        engine.CreateObject("model", &object->transform());
        engine.CreateObject("shadow", &object->transform());
        box = object->AddComponent<PhysicsObject>();
    }
    box->RecordMovementPath();
    EXPECT_TRUE(box->undoSteps().empty());
    box->Undo();
    EXPECT_EQ(box->transform().position(), Vector3(4, 0, 0));
    EXPECT_TRUE(box->isEnabled());
}

}  // namespace
