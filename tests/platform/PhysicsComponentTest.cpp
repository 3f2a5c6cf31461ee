// Physics through the engine: box colliders on scene objects follow their
// transforms into the query world, leave it with their objects, and raise
// trigger enters for pairs with a rigidbody on one side.

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::AddRecorder;
using TestSupport::Calls;
using TestSupport::Only;

constexpr float STEP = 1.0f / 60.0f;
// An unlimited ray length, so a probe's result doesn't depend on how far below its start the
// collider lies.
constexpr float INF = std::numeric_limits<float>::infinity();
// Unit length, so the distances the rays report are plain world units.
const Vector3 DOWN{0.0f, -1.0f, 0.0f};

// The collider the ray from ten units above the point hits going down, or null.
BoxCollider* ColliderBelow(Engine& engine, const Vector3& point, QueryTriggers triggers = QueryTriggers::UseGlobal,
                           RaycastHit* out = nullptr) {
    // The nearest collider wins, so a box at the point hides one further down. On a miss the
    // function returns before writing to `out`, which keeps its old value.
    RaycastHit hit;
    if (!engine.physics().Raycast(point + Vector3{0, 10, 0}, DOWN, hit, INF, LayerMask::AllLayers, triggers)) {
        return nullptr;
    }
    if (out) *out = hit;
    return hit.collider;
}

bool Contains(const std::vector<BoxCollider*>& colliders, const BoxCollider* collider) {
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

// The small sphere allows 0.05 of slack: a box whose surface is closer than that to the point
// still counts as found. Points meant to be outside need a wider gap.
bool FoundAt(Engine& engine, const Vector3& point, const BoxCollider* collider) {
    return Contains(engine.physics().OverlapSphere(point, 0.05f), collider);
}

// --- following the transform -------------------------------------------------

struct FollowCase {
    std::string name;
    // Changes the object (or its parent) after the collider has been seen once.
    std::function<void(GameObject& object, GameObject& parent, BoxCollider& box)> change;
    // World space, worked out by hand from the scene the test builds: parent at the origin, object
    // at local (1, 0, 0), box size (4, 1, 1) and so half extents (2, 0.5, 0.5).
    Vector3 center;       // where the collider's box then is
    // Turns in the table are quarter turns, so the box stays aligned with the world axes and these
    // are exact extents, not a loose bound.
    Vector3 halfExtents;  // and its size, in world axes
};

std::vector<FollowCase> FollowCases() {
    return {
        {"moved",
         [](GameObject& o, GameObject&, BoxCollider&) {
             o.transform().SetPosition({5, 0, 0});
         },
         {5, 0, 0},
         {2.0f, 0.5f, 0.5f}},
        // Right turns into back under a quarter turn about up.
        {"turned",
         [](GameObject& o, GameObject&, BoxCollider&) { o.transform().SetRotation(Math::AngleAxis(90, Math::Up)); },
         {1, 0, 0},
         {0.5f, 0.5f, 2.0f}},
        {"scaled",
         [](GameObject& o, GameObject&, BoxCollider&) {
             // Scale multiplies the half extents per axis: (2, 0.5, 0.5) by (3, 1, 2) gives (6,
             // 0.5, 1). The object's own position is unaffected.
             o.transform().SetLocalScale({3, 1, 2});
         },
         {1, 0, 0},
         {6.0f, 0.5f, 1.0f}},
        {"parentMoved",
         [](GameObject&, GameObject& p, BoxCollider&) {
             p.transform().SetPosition({0, 0, 10});
         },
         {1, 0, 10},
         {2.0f, 0.5f, 0.5f}},
        {"parentTurned",
         [](GameObject&, GameObject& p, BoxCollider&) { p.transform().SetRotation(Math::AngleAxis(90, Math::Up)); },
         {0, 0, -1},
         {0.5f, 0.5f, 2.0f}},
        {"parentScaled",
         [](GameObject&, GameObject& p, BoxCollider&) {
             // The parent's scale also stretches the child's local offset, so the centre moves
             // from x = 1 to x = 2 while the half extents double.
             p.transform().SetLocalScale({2, 2, 2});
         },
         {2, 0, 0},
         {4.0f, 1.0f, 1.0f}},
        {"reparented",
         [](GameObject& o, GameObject&, BoxCollider&) {
             // Passing false keeps the local position (1, 0, 0) under the new parent, so the box
             // lands at (-5, 3, 0) + (1, 0, 0) = (-4, 3, 0).
             GameObject* other = o.engine().CreateObject("other");
             other->transform().SetPosition({-5, 3, 0});
             o.transform().SetParent(&other->transform(), false);
         },
         {-4, 3, 0},
         {2.0f, 0.5f, 0.5f}},
        {"centerOffset",
         [](GameObject&, GameObject&, BoxCollider& box) {
             // The offset is a plain field, so Refresh has to follow for the query world to take
             // it up; transform changes in the other cases need no such call.
             box.center = {0, 2, 0};
             box.Refresh();
         },
         {1, 2, 0},
         {2.0f, 0.5f, 0.5f}},
        // The centre offset turns and scales with the object.
        {"centerOffsetTurnedAndScaled",
         [](GameObject& o, GameObject&, BoxCollider& box) {
             // Offset (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2), and is added to the
             // object's position (1, 0, 0), giving (1, 0, -2). The half extents (2, 0.5, 0.5)
             // double to (4, 1, 1) and swap x with z. Refresh comes before the turn and scale, so
             // those must arrive through the transform alone.
             box.center = {1, 0, 0};
             box.Refresh();
             o.transform().SetRotation(Math::AngleAxis(90, Math::Up));
             o.transform().SetLocalScale({2, 2, 2});
         },
         {1, 0, -2},
         {1.0f, 1.0f, 4.0f}},
    };
}

// Each case gets its own engine, queries the box once, changes the scene, then compares both
// WorldBox and the query results with the table. No frame runs in between, so queries must pick up
// transform changes by themselves.
TEST(PhysicsComponent, ColliderFollowsItsObjectsTransformForQueries) {
    for (const FollowCase& c : FollowCases()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = engine.CreateObject("parent");
        GameObject* object = engine.CreateObject("object", &parent->transform());
        object->transform().SetLocalPosition({1, 0, 0});
        auto* box = object->AddComponent<BoxCollider>();
        box->size = {4, 1, 1};  // long along local x, so turns show
        box->Refresh();
        const Vector3 before{1, 0, 0};
        // This first query matters: it makes the query world place the box before the change, so a
        // placement kept from then would show up as a failure below.
        ASSERT_EQ(ColliderBelow(engine, before), box);

        c.change(*object, *parent, *box);
        const OrientedBox world = box->WorldBox();
        EXPECT_TRUE(Math::Approximately(world.center, c.center, 1e-5f)) << c.name;
        // The bounds span the full size, hence the doubled half extents. This catches a wrong turn
        // or scale that the centre check would miss.
        const Bounds3 bounds = WorldBounds(world);
        EXPECT_TRUE(Math::Approximately(bounds.max - bounds.min, c.halfExtents * 2.0f, 1e-4f));

        // Hit from above at the new top, near both ends of the box.
        for (float along : {-0.9f, 0.0f, 0.9f}) {
            // The factor applies to x and z together, so the outer probes sit near opposite
            // corners of the top face. In the "moved" case 0.9 gives (6.8, 0, 0.45), inside the
            // box that ends at (7, 0.5, 0.5).
            const Vector3 probe = c.center + Vector3{c.halfExtents.x * along, 0, c.halfExtents.z * along};
            RaycastHit hit;
            ASSERT_EQ(ColliderBelow(engine, probe, QueryTriggers::UseGlobal, &hit), box) << along;
            // The ray starts 10 above the centre and stops at the top face: 9.5 for a half height
            // of 0.5, 9 for the doubled box in "parentScaled".
            EXPECT_NEAR(hit.distance, 10.0f - c.halfExtents.y, 1e-4f);
        }
        EXPECT_TRUE(FoundAt(engine, c.center, box));
        // A gap of 0.2 exceeds the 0.05 radius used by FoundAt, so a correct box is missed clearly
        // and one that is too long in x is found.
        const Vector3 outside = c.center + Vector3{c.halfExtents.x + 0.2f, 0, 0};
        EXPECT_FALSE(FoundAt(engine, outside, box));
    }
}

// One collider is taken through a size change, a switch to trigger and back again, with a Refresh
// after each edit. The queries in between separate the per-call trigger option from the
// engine-wide setting.
TEST(PhysicsComponent, RefreshAppliesShapeAndTriggerChangesMadeFromCode) {
    Engine engine;
    auto* box = engine.CreateObject("box")->AddComponent<BoxCollider>();
    ASSERT_EQ(ColliderBelow(engine, {0, 0, 0}), box);
    // The default box doesn't reach x = 1.2. With size 3 it reaches 1.5, so the same probe then
    // hits.
    EXPECT_EQ(ColliderBelow(engine, {1.2f, 0, 0}), nullptr);

    box->size = {3, 1, 1};
    box->Refresh();
    EXPECT_EQ(ColliderBelow(engine, {1.2f, 0, 0}), box);

    box->isTrigger = true;
    box->Refresh();
    // An explicit Ignore or Collide decides for that one call; the engine-wide flag matters for
    // UseGlobal, which is ColliderBelow's default.
    EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}, QueryTriggers::Ignore), nullptr);
    EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}, QueryTriggers::Collide), box);
    engine.physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}), nullptr);
    // Without a trigger argument, overlap queries follow the engine-wide flag just as rays do.
    EXPECT_TRUE(engine.physics().OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}).empty());
    // Looking at a collider's own neighbourhood always includes triggers.
    std::vector<BoxCollider*> touching;
    engine.physics().OverlapCollider(*box, touching);
    // The collider itself is part of its own overlap list, so a caller looking for others has to
    // skip it.
    EXPECT_EQ(touching, (std::vector<BoxCollider*>{box}));
    engine.physics().SetQueriesHitTriggers(true);
    EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}), box);

    box->isTrigger = false;
    box->Refresh();
    // Triggers are switched off again so that the hit proves the box counts as solid, not merely
    // that triggers are being reported.
    engine.physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}), box);
}

TEST(PhysicsComponent, ObjectLayerDecidesWhichMasksSeeTheCollider) {
    ASSERT_TRUE(LayerMask::NameLayer(8, "Character"));  // as a game names its layers
    ASSERT_TRUE(LayerMask::NameLayer(10, "PhysicsObject"));
    Engine engine;
    GameObject* object = engine.CreateObject("piece");
    auto* box = object->AddComponent<BoxCollider>();
    const Vector3 above{0, 5, 0};
    // Uses the Raycast form that takes no hit record, as the mask is the one thing varied. The ray
    // starts at y = 5, above the box at the origin.
    const auto hitWith = [&](std::uint32_t mask) { return engine.physics().Raycast(above, DOWN, INF, mask); };
    EXPECT_TRUE(hitWith(LayerMask::GetMask({"Default"})));
    EXPECT_FALSE(hitWith(LayerMask::GetMask({"PhysicsObject"})));

    // No Refresh: a layer change reaches the collider by itself.
    object->SetLayer(LayerMask::NameToLayer("PhysicsObject"));
    EXPECT_TRUE(hitWith(LayerMask::GetMask({"PhysicsObject"})));
    // A mask with several names matches when the object's layer is one of them.
    EXPECT_TRUE(hitWith(LayerMask::GetMask({"Character", "PhysicsObject"})));
    EXPECT_FALSE(hitWith(LayerMask::GetMask({"Default", "Character"})));
    EXPECT_EQ(engine.physics().OverlapSphere({0, 0, 0}, 0.3f, LayerMask::GetMask({"PhysicsObject"})),
              (std::vector<BoxCollider*>{box}));

    object->SetLayer(40);  // no such layer: no mask matches it
    // Masks have 32 bits, so layer 40 has no bit of its own. A shift that wrapped round would land
    // on 40 - 32 = 8, the "Character" bit, and the all-layers mask would reveal it.
    EXPECT_FALSE(hitWith(LayerMask::AllLayers));
    // Also rules out an unknown layer quietly falling back to the default one.
    EXPECT_FALSE(hitWith(LayerMask::GetMask({"Default"})));
}

// --- leaving the queries -------------------------------------------------------

struct LeaveCase {
    std::string name;
    // Must finish the job before returning, since the test queries straight afterwards without a
    // frame of its own.
    std::function<void(Engine&, GameObject& object, GameObject& parent, BoxCollider& box)> leave;
    std::function<void(GameObject& object, GameObject& parent, BoxCollider& box)> comeBack;  // empty: gone for good
};

std::vector<LeaveCase> LeaveCases() {
    return {
        {"objectInactive", [](Engine&, GameObject& o, GameObject&, BoxCollider&) { o.SetActive(false); },
         [](GameObject& o, GameObject&, BoxCollider&) { o.SetActive(true); }},
        {"parentInactive", [](Engine&, GameObject&, GameObject& p, BoxCollider&) { p.SetActive(false); },
         [](GameObject&, GameObject& p, BoxCollider&) { p.SetActive(true); }},
        {"componentDisabled", [](Engine&, GameObject&, GameObject&, BoxCollider& box) { box.SetEnabled(false); },
         [](GameObject&, GameObject&, BoxCollider& box) { box.SetEnabled(true); }},
        {"objectDestroyed",
         [](Engine& e, GameObject& o, GameObject&, BoxCollider&) {
             // Destroy is followed by a frame so that the removal has been carried out when the
             // checks run. The "destroyedImmediately" case does without one.
             e.Destroy(o);
             e.Frame(STEP);
         },
         {}},
        {"parentDestroyed",
         [](Engine& e, GameObject&, GameObject& p, BoxCollider&) {
             e.Destroy(p);
             e.Frame(STEP);
         },
         {}},
        {"componentDestroyed",
         [](Engine& e, GameObject&, GameObject&, BoxCollider& box) {
             e.Destroy(box);
             e.Frame(STEP);
         },
         {}},
        {"destroyedImmediately",
         [](Engine& e, GameObject& o, GameObject&, BoxCollider&) { e.DestroyImmediate(o); },
         {}},
    };
}

// Ways out that can be undone and ways that are final share one scene. The first kind must bring
// the collider back at its current place; the second must lower the collider count by exactly one.
TEST(PhysicsComponent, InactiveDisabledOrDestroyedCollidersLeaveTheQueries) {
    for (const LeaveCase& c : LeaveCases()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = engine.CreateObject("parent");
        GameObject* object = engine.CreateObject("object", &parent->transform());
        BoxCollider* box = object->AddComponent<BoxCollider>();
        // Stands straight below the box under test. Once that box leaves, the ray has to go on to
        // this one, which shows that the removal took out the right collider and left the other
        // usable.
        BoxCollider* bystander = engine.CreateObject("bystander")->AddComponent<BoxCollider>();
        bystander->transform().SetPosition({0, -3, 0});
        engine.Frame(STEP);
        ASSERT_EQ(ColliderBelow(engine, {0, 0, 0}), box);
        // Counts both the box and the bystander, after a frame and a query have settled the scene.
        const std::size_t countBefore = engine.physics().colliderCount();

        c.leave(engine, *object, *parent, *box);
        EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}), bystander);
        // The bystander's top is well below this sphere, so an empty result speaks for the box
        // alone.
        EXPECT_TRUE(engine.physics().OverlapSphere({0, 0, 0}, 0.2f).empty());
        if (!c.comeBack) {
            EXPECT_EQ(engine.physics().colliderCount(), countBefore - 1);
            // The steps below use the object and the box, which the destroying cases may have
            // freed.
            continue;
        }
        // Moved while out of the queries, it comes back where it now is.
        object->transform().SetPosition({4, 0, 0});
        engine.Frame(STEP);
        EXPECT_EQ(ColliderBelow(engine, {4, 0, 0}), nullptr);
        // No frame runs between coming back and the next query, so the collider must rejoin at
        // once, at x = 4 rather than where it left.
        c.comeBack(*object, *parent, *box);
        EXPECT_EQ(ColliderBelow(engine, {4, 0, 0}), box);
        EXPECT_EQ(ColliderBelow(engine, {0, 0, 0}), bystander);
        // An unchanged count shows that the collider rejoined once and wasn't registered twice.
        EXPECT_EQ(engine.physics().colliderCount(), countBefore);
    }
}

TEST(PhysicsComponent, CollidersOfObjectsCreatedInactiveJoinWhenActivated) {
    Engine engine;
    GameObject* object = engine.CreateObject("late");
    // Deactivated before the collider is added, so the component has never been in the query world
    // when the object is moved. Activation must enter it at y = 2 without a Refresh.
    object->SetActive(false);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    object->transform().SetPosition({0, 2, 0});
    EXPECT_EQ(ColliderBelow(engine, {0, 2, 0}), nullptr);
    object->SetActive(true);
    EXPECT_EQ(ColliderBelow(engine, {0, 2, 0}), box);
}

// --- what a hit reports ----------------------------------------------------------

TEST(PhysicsComponent, RaycastHitNamesTheColliderAndItsTransform) {
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 3});
    auto* low = child->AddComponent<BoxCollider>();
    // Two colliders on one object: the hit has to name the right one, as the transform is the same
    // for both. With the offset set below, this one spans y 1.5 to 2.5 and the other -0.5 to 0.5.
    auto* high = child->AddComponent<BoxCollider>();
    high->center = {0, 2, 0};
    high->Refresh();
    parent->AddComponent<BoxCollider>();  // the parent's own, away from the ray

    RaycastHit hit;
    ASSERT_TRUE(engine.physics().Raycast({0, 10, 3}, DOWN, hit));
    EXPECT_EQ(hit.collider, high);
    EXPECT_EQ(hit.transform(), &child->transform());
    // From y = 10 down to the upper box's top at 2.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    EXPECT_TRUE(Math::Approximately(hit.point, {0, 2.5f, 3}, 1e-5f));
    EXPECT_TRUE(Math::Approximately(hit.normal, Math::Up, 1e-6f));

    // The start at y = 1.2 lies in the gap between the two boxes, so the lower one is the first
    // thing ahead, 0.7 away.
    ASSERT_TRUE(engine.physics().Raycast({0, 1.2f, 3}, DOWN, hit, 5.0f));
    EXPECT_EQ(hit.collider, low);
    EXPECT_EQ(hit.transform(), &child->transform());

    // A length of 7 stops half a unit short of the top face at 7.5.
    EXPECT_FALSE(engine.physics().Raycast({0, 10, 3}, DOWN, hit, 7.0f));
    // A record without a hit has no collider, and asking it for a transform must give null instead
    // of reading through one.
    EXPECT_EQ(RaycastHit{}.transform(), nullptr);
}

TEST(PhysicsComponent, OverlapsListCollidersInCreationOrder) {
    Engine engine;
    std::vector<BoxCollider*> created;
    // The positions are out of order on purpose: a result sorted by x or by distance would differ
    // from the order of creation.
    for (float x : {3.0f, -2.0f, 0.0f, 1.0f}) {
        GameObject* object = engine.CreateObject("x" + std::to_string(x));
        object->transform().SetPosition({x, 0, 0});
        created.push_back(object->AddComponent<BoxCollider>());
    }
    // Covers x from -2.5 to 3.5, enough to touch all four boxes, the outermost of which are
    // centred at -2 and 3.
    EXPECT_EQ(engine.physics().OverlapBox({0.5f, 0, 0}, {3, 1, 1}), created);
    EXPECT_EQ(engine.physics().OverlapSphere({0.5f, 0, 0}, 3.0f), created);
    // Spans x 0.4 to 0.6, across the seam at 0.5 where the boxes at 0 and 1 meet.
    EXPECT_EQ(engine.physics().OverlapBox({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}),
              (std::vector<BoxCollider*>{created[2], created[3]}));
    // Turned a quarter about up, a box long in x reaches along z instead.
    EXPECT_EQ(engine.physics().OverlapBox({0, 0, 2.9f}, {3.0f, 0.1f, 0.1f}), (std::vector<BoxCollider*>{}));
    // Unturned, the box covers z 2.8 to 3.0 and touches nothing. Turned, its long side covers z
    // -0.1 to 5.9 and reaches the cube at the origin, while its x range of 0.1 either way misses
    // the neighbours.
    EXPECT_EQ(engine.physics().OverlapBox({0, 0, 2.9f}, {3.0f, 0.1f, 0.1f}, Math::AngleAxis(90, Math::Up)),
              (std::vector<BoxCollider*>{created[2]}));
}

// --- trigger enters ----------------------------------------------------------------

// Two overlapping boxes, each with a recorder, set up as the case says.
struct PairSetup {
    bool aTrigger;
    bool aBody;
    bool bTrigger;
    bool bBody;
};

struct TriggerWorld {
    // Members are destroyed in reverse order, so this must stay declared before the engine.
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;

    TestSupport::Recorder* Add(const std::string& name, const Vector3& at, bool trigger, bool body,
                               Transform* parent = nullptr) {
        TestSupport::Recorder* r = AddRecorder(engine, name, calls, parent);
        // A world position even when a parent is given, so tests can state where boxes overlap
        // without working out local offsets.
        r->transform().SetPosition(at);
        auto* box = r->gameObject().AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        box->Refresh();
        if (body) r->gameObject().AddComponent<Rigidbody>();
        return r;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(STEP);
    }

    // Entries read "listener.Trigger:other". The filter drops the other callbacks the recorders
    // log and keeps the recorded order.
    Calls TriggerCalls() const {
        Calls out;
        for (const std::string& call : calls) {
            if (call.find(".Trigger:") != std::string::npos) out.push_back(call);
        }
        return out;
    }

    // The same, in an order of their own: which side hears first is not promised.
    Calls SortedTriggerCalls() const {
        Calls out = TriggerCalls();
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(PhysicsTriggers, EnterNeedsARigidbodyOnOneSideAndFiresOncePerSide) {
    struct Case {
        std::string name;
        PairSetup setup;
        bool enters;
    };
    // The flags read a trigger, a body, b trigger, b body. An enter needs at least one trigger and
    // at least one body; they may be on the same side or on different ones.
    const std::vector<Case> cases = {
        {"triggerAndSolidWithoutBodies", {true, false, false, false}, false},
        {"twoTriggersWithoutBodies", {true, false, true, false}, false},
        {"twoSolidsWithBodies", {false, true, false, true}, false},
        {"triggerWithBodyOnSolid", {true, true, false, false}, true},
        {"twoTriggersOneBody", {true, true, true, false}, true},
        {"bothWithBodies", {true, true, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerWorld w;
        w.Add("a", {0, 0, 0}, c.setup.aTrigger, c.setup.aBody);
        w.Add("b", {0.5f, 0.2f, 0}, c.setup.bTrigger, c.setup.bBody);
        // More frames than one enter needs, with the boxes overlapping throughout. An enter
        // repeated each frame would add entries and break the exact comparison.
        w.Frames(4);
        const Calls expected = c.enters ? Calls{"a.Trigger:b", "b.Trigger:a"} : Calls{};
        EXPECT_EQ(w.SortedTriggerCalls(), expected);
    }
}

TEST(PhysicsTriggers, CollidersUnderOneBodyDoNotTriggerEachOther) {
    TriggerWorld w;
    TestSupport::Recorder* body = w.Add("body", {0, 0, 0}, false, true);
    w.Add("sensor", {0, 0.5f, 0}, true, false, &body->transform());
    // The sensor covers y 0 to 1 and the body's box reaches 0.5, so they do overlap; the silence
    // comes from sharing a body.
    w.Frames(3);
    EXPECT_TRUE(w.TriggerCalls().empty());
    // A collider on a child of the body meets others on the body's behalf, and the
    // enter goes to the objects that own the two colliders.
    w.Add("goal", {0, 1.2f, 0}, false, false);
    // The goal starts at y = 0.7, above the body's own box but inside the sensor. It has no body
    // itself, so the pair qualifies through the sensor's parent.
    w.Frames(3);
    EXPECT_EQ(w.SortedTriggerCalls(), (Calls{"goal.Trigger:sensor", "sensor.Trigger:goal"}));
}

TEST(PhysicsTriggers, DisabledRigidbodyRaisesNoEnterUntilEnabled) {
    TriggerWorld w;
    TestSupport::Recorder* mover = w.Add("mover", {0, 0, 0}, false, true);
    w.Add("goal", {0.5f, 0, 0}, true, false);
    Rigidbody* body = mover->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Switched off before the first frame, so no enter can have been raised while it was active.
    body->SetEnabled(false);
    w.Frames(3);
    EXPECT_TRUE(w.TriggerCalls().empty());
    // The boxes have overlapped since the start. Enabling the body must raise the enter without
    // any new movement.
    body->SetEnabled(true);
    w.Frames(3);
    EXPECT_EQ(w.SortedTriggerCalls(), (Calls{"goal.Trigger:mover", "mover.Trigger:goal"}));
}

TEST(PhysicsTriggers, ContactThatLeavesTheQueriesEntersAgainWhenBack) {
    struct Case {
        std::string name;
        std::function<void(TestSupport::Recorder& goal, bool on)> toggle;
    };
    const std::vector<Case> cases = {
        {"goalDeactivated", [](TestSupport::Recorder& g, bool on) { g.gameObject().SetActive(on); }},
        {"goalColliderDisabled",
         [](TestSupport::Recorder& g, bool on) {
             if (auto* box = g.GetComponent<BoxCollider>()) box->SetEnabled(on);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerWorld w;
        w.Add("mover", {0, 0, 0}, false, true);
        TestSupport::Recorder* goal = w.Add("goal", {0.5f, 0, 0}, true, false);
        w.Frames(2);
        // Selects what the mover heard about the goal. Exactly one enter must exist first, or the
        // two counted at the end wouldn't prove a second entry.
        ASSERT_EQ(Only(w.calls, ":goal").size(), 1u);
        c.toggle(*goal, false);
        // Frames must run while the goal is out, so the contact is seen to end. Nothing moves,
        // which leaves the toggle as the sole cause of the second enter.
        w.Frames(2);
        c.toggle(*goal, true);
        w.Frames(2);
        EXPECT_EQ(Only(w.calls, ":goal"), (Calls{"mover.Trigger:goal", "mover.Trigger:goal"}));
        EXPECT_EQ(Only(w.calls, ":mover"), (Calls{"goal.Trigger:mover", "goal.Trigger:mover"}));
    }
}

TEST(PhysicsTriggers, TriggerCreatedWhereADestroyedOneWasEntersAnew) {
    TriggerWorld w;
    w.Add("mover", {0, 0, 0}, false, true);
    TestSupport::Recorder* first = w.Add("first", {0.5f, 0, 0}, true, false);
    w.Frames(2);
    w.engine.Destroy(first->gameObject());
    // Lets the destroy complete before a new trigger takes the same place, so a contact remembered
    // for the old one can't be mistaken for the new pair.
    w.Frames(1);
    w.Add("second", {0.5f, 0, 0}, true, false);
    w.Frames(2);
    // The log still holds the first trigger's calls, so the list shows two full pairs: one enter
    // per side for each trigger.
    EXPECT_EQ(w.SortedTriggerCalls(),
              (Calls{"first.Trigger:mover", "mover.Trigger:first", "mover.Trigger:second", "second.Trigger:mover"}));
}

}  // namespace
}  // namespace Platform
