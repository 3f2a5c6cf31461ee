// The order in which the engine calls handlers, and what activation,
// destruction and scene loads do to them.

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

using namespace Platform;
using TestSupport::AddRecorder;
using TestSupport::Calls;
using TestSupport::Only;

namespace {

// Length of one simulated frame, passed to each Frame call here, so a test depends on how many
// frames it runs and not on the speed of the machine.
constexpr float STEP = 1.0f / 60.0f;

// Creation handlers run object by object: "a" finishes Awake and OnEnable before "b" wakes. A
// frame then works phase by phase, with both Starts, then both Updates, then both LateUpdates.
TEST(Lifecycle, BatchRunsAllCreationHandlersBeforeAnySceneStart) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    {
        // The inner braces matter: the batch holds wake-ups back until its destructor runs at the
        // closing brace. Without them the handlers would still be pending at the comparison below.
        Engine::CreationBatch batch(engine);
        AddRecorder(engine, "a", calls);
        AddRecorder(engine, "b", calls);
        EXPECT_TRUE(calls.empty());  // nothing wakes up inside the batch
    }
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    engine.Frame(STEP);
    // The log was not cleared, so the four wake-up entries lead the list and the frame adds the
    // other six.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                            "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedLaterWakesAtOnceAndStartsBeforeItsFirstFrame) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    AddRecorder(engine, "a", calls);
    engine.Frame(STEP);
    // Drops everything "a" reported while waking and in its first frame, so the lists below start
    // with "late".
    calls.clear();
    AddRecorder(engine, "late", calls);
    EXPECT_EQ(calls, (Calls{"late.Awake", "late.OnEnable"}));
    engine.Frame(STEP);
    // late.Start comes before a.Update although "a" is older, because pending Starts run ahead of
    // the Update phase. Within each phase creation order holds again, and "a" gets no second
    // Start.
    EXPECT_EQ(calls, (Calls{"late.Awake", "late.OnEnable", "late.Start", "a.Update", "late.Update", "a.LateUpdate",
                            "late.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsGetNoHandlersUntilActivated) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    // The parent must be inactive before the child is added. Otherwise the child would wake inside
    // AddRecorder, and the empty log checked below could not hold.
    parent->SetActive(false);
    AddRecorder(engine, "child", calls, &parent->transform());
    engine.Frame(STEP);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // Activation reports at once, without a frame in between, and reaches the child through its
    // parent. Start is still owed and comes with the next frame.
    EXPECT_EQ(calls, (Calls{"child.Awake", "child.OnEnable"}));
    engine.Frame(STEP);
    EXPECT_EQ(Only(calls, "Start"), (Calls{"child.Start"}));
    parent->SetActive(false);
    // Looks only at the last entry, since the Update and LateUpdate of the previous frame are
    // still in the log before it.
    EXPECT_EQ(calls.back(), "child.OnDisable");
    calls.clear();
    engine.Frame(STEP);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    engine.Frame(STEP);
    // Awake and Start run once in an object's life.
    EXPECT_EQ(calls, (Calls{"child.OnEnable", "child.Update", "child.LateUpdate"}));
}

TEST(Lifecycle, DestructionTakesEffectAtEndOfFrame) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Asks for destruction from inside Update. Its object is created before the victims, so the
    // request comes before their own Update in that frame, and they must still receive it.
    struct Killer : Component {
        std::vector<GameObject*> victims;
        void Update() override {
            for (GameObject* victim : victims) engine().Destroy(*victim);
            // Makes the request a single one: in a later frame these pointers would refer to
            // objects already torn down.
            victims.clear();
        }
    };
    auto* killer = engine.CreateObject("killer")->AddComponent<Killer>();
    TestSupport::Recorder* victim = AddRecorder(engine, "victim", calls);
    // Never named in the destroy request; it goes because its parent goes, and is reported right
    // after the parent and before "second".
    AddRecorder(engine, "victimChild", calls, &victim->transform());
    TestSupport::Recorder* second = AddRecorder(engine, "second", calls);
    // Gets Awake, OnEnable and Start out of the way while the victim list is still empty, so the
    // next frame shows only updates and teardown.
    engine.Frame(STEP);
    calls.clear();
    // Two roots in one frame: each is torn down whole, in the order asked.
    killer->victims = {&victim->gameObject(), &second->gameObject()};
    engine.Frame(STEP);
    // Still updated in the frame it was destroyed in, gone after it.
    EXPECT_EQ(calls, (Calls{"victim.Update", "victimChild.Update", "second.Update", "victim.LateUpdate",
                            "victimChild.LateUpdate", "second.LateUpdate", "victim.OnDisable", "victim.OnDestroy",
                            "victimChild.OnDisable", "victimChild.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
    EXPECT_EQ(engine.Find("victim"), nullptr);
    // Four objects were created and three are gone, the child included, which leaves the killer.
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST(Lifecycle, DisabledComponentSkipsFrameHandlersButKeepsItsTasks) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    TestSupport::Recorder* r = AddRecorder(engine, "r", calls);
    engine.Frame(STEP);
    // Disables the component, not its object. Whatever this call reports is dropped by the clear
    // below, so the log shows just what the frame does.
    r->SetEnabled(false);
    calls.clear();
    engine.Frame(STEP);
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    // Enabling reports straight away, before another frame, and does not repeat Awake.
    EXPECT_EQ(calls, (Calls{"r.OnEnable"}));
}

TEST(Lifecycle, FrameHandlersKeepCreationOrderWhenComponentsWithoutThemAreLeftOut) {
    struct Log {
        std::vector<std::string> calls;
    } log;
    // Declared before the engine, as the components keep a raw pointer to this log and the engine
    // that owns them must be destroyed first.
    struct Early : Component {
        // Null until the lambda below fills it in right after AddComponent. That is early enough
        // because Update is first called by a later Frame.
        Log* log = nullptr;
        std::string name;
        void Update() override { log->calls.push_back(name + ".Update"); }
    };
    struct Late : Component {
        Log* log = nullptr;
        std::string name;
        void LateUpdate() override { log->calls.push_back(name + ".LateUpdate"); }
    };
    // Overrides no handler. Its instances are placed between the others, so leaving them out would
    // show up if it disturbed the order of the rest.
    struct Quiet : Component {};
    Engine engine;
    auto early = [&](const std::string& name) {
        auto* c = engine.CreateObject(name)->AddComponent<Early>();
        c->log = &log;
        c->name = name;
    };
    auto late = [&](const std::string& name) {
        auto* c = engine.CreateObject(name)->AddComponent<Late>();
        c->log = &log;
        c->name = name;
    };
    early("a");
    engine.CreateObject("q1")->AddComponent<Quiet>();
    late("b");
    early("c");
    engine.CreateObject("q2")->AddComponent<Quiet>();
    late("d");
    // Runs several frames because the order has to hold on later frames as well as on the first.
    // The log is cleared each time, so every pass is compared on its own. Creation order a, q1, b,
    // c, q2, d gives a, c for Update and b, d for LateUpdate.
    for (int frame = 0; frame < 3; ++frame) {
        log.calls.clear();
        engine.Frame(STEP);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Update", "c.Update", "b.LateUpdate", "d.LateUpdate"}))
            << "frame " << frame;
    }
    // One added after the lists were trimmed joins them at the end, from its first frame.
    early("e");
    log.calls.clear();
    engine.Frame(STEP);
    // "e" is the newest object, yet it precedes b.LateUpdate: creation order counts only within a
    // phase.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"a.Update", "c.Update", "e.Update", "b.LateUpdate", "d.LateUpdate"}));
}

TEST(Lifecycle, LookupsByTypeNameAndPath) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    struct Marker : Component {};
    GameObject* root = engine.CreateObject("Root");
    GameObject* mid = engine.CreateObject("Mid", &root->transform());
    GameObject* leaf = engine.CreateObject("Leaf", &mid->transform());
    // Leaf gets its marker before Root does, so component creation order differs from both object
    // creation order and hierarchy order, and the type lookups below can tell them apart.
    Marker* onLeaf = leaf->AddComponent<Marker>();
    Marker* onRoot = root->AddComponent<Marker>();
    GameObject* hidden = engine.CreateObject("Hidden");
    Marker* onHidden = hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(engine.Find("Leaf"), leaf);
    // A bare name matches at any depth, while a name with slashes is followed from a root
    // downwards.
    EXPECT_EQ(engine.Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(engine.Find("Mid/Leaf"), nullptr);  // a path starts at a root
    EXPECT_EQ(engine.Find("Hidden"), nullptr);
    // The same path that fails on the engine works here, since a transform resolves it from its
    // own children.
    EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), onLeaf);  // creation order of components
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(), (std::vector<Marker*>{onLeaf, onRoot}));
    // The flag adds components on inactive objects, which the plain search leaves out.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{onLeaf, onRoot, onHidden}));
    // The upward search begins with the object itself, so Leaf answers with its own marker and not
    // Root's. Mid has none and climbs to Root.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onLeaf);
    EXPECT_EQ(mid->GetComponent<Marker>(), nullptr);
}

TEST(Lifecycle, TransformHierarchyKeepsWorldPlacement) {
    Engine engine;
    GameObject* parent = engine.CreateObject("p");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Math::AngleAxis(90, Math::Up));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = engine.CreateObject("c");
    child->transform().SetPosition({1, 2, 5});
    // With true the child keeps its world pose and its local values are recomputed. The offset
    // from the parent is (0, 0, 2); undoing the 90 degree yaw gives (-2, 0, 0), and dividing by
    // scale 2 gives (-1, 0, 0).
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(Math::Approximately(child->transform().position(), {1, 2, 5}, 1e-5f));
    // Forward of the parent is world right; 2 units away at scale 2 is local 1.
    EXPECT_TRUE(Math::Approximately(child->transform().localPosition(), {-1, 0, 0}, 1e-5f));
    parent->transform().SetPosition({0, 0, 0});
    // The local position stays (-1, 0, 0): scaled to (-2, 0, 0) and yawed by 90 degrees it lands
    // at (0, 0, 2).
    EXPECT_TRUE(Math::Approximately(child->transform().position(), {0, 0, 2}, 1e-5f));
    // Parenting kept the child's world rotation; turning the parent back turns it too.
    EXPECT_TRUE(Math::Approximately(child->transform().forward(), Math::Forward, 1e-5f));
    parent->transform().SetRotation(Math::Identity());
    // An unturned child under a parent yawed by 90 has a local yaw of -90. With the parent back at
    // identity that is all that remains, and it turns forward to left.
    EXPECT_TRUE(Math::Approximately(child->transform().forward(), Math::Left, 1e-5f));
    EXPECT_TRUE(Math::Approximately(parent->transform().up(), Math::Up, 1e-5f));
    // No cycles.
    parent->transform().SetParent(&child->transform());
    // The child already hangs below this parent, so the request is refused and the parent stays a
    // root.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(Lifecycle, SceneLoadKeepsMarkedObjectsAndHappensAtEndOfFrame) {
    Engine engine;
    // The process id keeps test processes running at the same time out of each other's scene
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("plenara-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.json") << R"({"objects": [{"name": "One"}]})";
    std::ofstream(dir / "two.json") << R"({"objects": [{"name": "Two"}]})";
    engine.scenes().SetBuildScenes({{"One", dir / "one.json"}, {"Two", dir / "two.json"}});
    // Loads without waiting for a frame. The test stops here on failure, because everything below
    // needs "One" to be present.
    ASSERT_EQ(engine.scenes().LoadSceneNow(0), "");
    GameObject* keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(*keeper);
    // Requests the load and looks for "One" in the same Update; finding it shows that the request
    // is only noted and the old scene lives on until the frame ends.
    struct Loader : Component {
        void Update() override {
            engine().scenes().LoadScene("Two");
            seenAfterRequest = engine().Find("One") != nullptr;
        }
        // Has to be recorded during Update, because "One" is gone by the time Frame returns.
        // Reading it afterwards relies on the keeper surviving the load.
        bool seenAfterRequest = false;
    };
    Loader* loader = keeper->AddComponent<Loader>();
    engine.Frame(STEP);
    EXPECT_TRUE(loader->seenAfterRequest);
    // The index is the position in the build list, so the second entry gives 1.
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    EXPECT_EQ(engine.Find("One"), nullptr);
    EXPECT_NE(engine.Find("Two"), nullptr);
    // Comparing pointers shows that the very same object survived, not a new one with its name.
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    std::filesystem::remove_all(dir);
}

TEST(Lifecycle, TriggerEnterFiresOnceWhenOneSideHasRigidbody) {
    Calls calls;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Position and trigger flag are set before Refresh, so it sees their final values. The body is
    // optional, which lets a test choose which side of a contact has one.
    auto makeBox = [&](const std::string& name, Vector3 at, bool trigger, bool body) {
        TestSupport::Recorder* r = AddRecorder(engine, name, calls);
        r->transform().SetPosition(at);
        auto* box = r->gameObject().AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        box->Refresh();
        if (body) r->gameObject().AddComponent<Rigidbody>();
        return r;
    };
    TestSupport::Recorder* mover = makeBox("mover", {-3, 0, 0}, false, true);
    makeBox("goal", {0, 0, 0}, true, false);
    makeBox("wall", {0, 5, 0}, false, false);   // solid, no trigger: never an enter
    makeBox("ghost", {0, -5, 0}, true, false);  // trigger without a body near nobody
    // Moves from -1.5 to 1.5 in steps of 0.5, through the goal at 0. The boxes overlap over
    // several frames, yet only the first contact may report an enter.
    for (int x = -3; x <= 3; ++x) {
        mover->transform().SetPosition({static_cast<float>(x) * 0.5f, 0, 0});
        engine.Frame(STEP);
    }
    EXPECT_EQ(Only(calls, ":goal"), (Calls{"mover.Trigger:goal"}));
    // Both sides are told, each with the other's name, even though only the mover has a body.
    EXPECT_EQ(Only(calls, ":mover"), (Calls{"goal.Trigger:mover"}));
    // Leaving and coming back is a new enter.
    mover->transform().SetPosition({-5, 0, 0});
    // A frame has to run while the boxes are apart. Without it the mover would be back before the
    // separation was noticed, and no second enter would follow.
    engine.Frame(STEP);
    mover->transform().SetPosition({0, 0, 0});
    engine.Frame(STEP);
    EXPECT_EQ(Only(calls, ":goal").size(), 2u);
}

TEST(Lifecycle, RefreshedTriggerContactsCountAsAlreadyEntered) {
    Calls calls;
    Engine engine;
    TestSupport::Recorder* mover = AddRecorder(engine, "mover", calls);
    mover->gameObject().AddComponent<BoxCollider>()->Refresh();
    mover->gameObject().AddComponent<Rigidbody>();
    auto* goal = AddRecorder(engine, "goal", calls)->gameObject().AddComponent<BoxCollider>();
    goal->isTrigger = true;
    goal->Refresh();
    // Moves the mover away before any frame runs, so the first frame finds the boxes apart.
    mover->transform().SetPosition({5, 0, 0});
    engine.Frame(STEP);
    // Put straight into the trigger, as a restored state is: no enter.
    mover->transform().SetPosition({0, 0, 0});
    // Must come after the move and before the frame: it takes the overlaps that exist now as
    // already entered.
    engine.StateRestored();
    engine.Frame(STEP);
    EXPECT_TRUE(Only(calls, ":mover").empty());
    // Out and in again is an enter as ever.
    mover->transform().SetPosition({5, 0, 0});
    engine.Frame(STEP);
    mover->transform().SetPosition({0, 0, 0});
    engine.Frame(STEP);
    // Exactly one entry, from the real return; the restored overlap has added none.
    EXPECT_EQ(Only(calls, ":mover"), (Calls{"goal.Trigger:mover"}));
}

// Frames call only the components whose type has the handler, read from the type.
struct Updates : Component {
protected:
    // Protected on purpose: the check must find a handler that outside code may not call.
    void Update() override {}
};
// Does not redeclare Update, so the check also has to find a handler inherited from a base.
struct LateUpdatesToo : Updates {
protected:
    void LateUpdate() override {}
};
struct NoFrameHandlers : Component {};
// Abstract and without a default constructor, so the answer must come from the type alone, with no
// instance made.
class AbstractUpdater : public Component {
public:
    explicit AbstractUpdater(int) {}
    virtual void Act() = 0;

protected:
    void Update() override {}
};
static_assert(HasUpdate<Updates> && !HasLateUpdate<Updates>);
static_assert(HasUpdate<LateUpdatesToo> && HasLateUpdate<LateUpdatesToo>);
static_assert(!HasUpdate<NoFrameHandlers> && !HasLateUpdate<NoFrameHandlers>);
static_assert(HasUpdate<AbstractUpdater> && !HasLateUpdate<AbstractUpdater>);

}  // namespace
