// Task semantics: where advances happen, what a frame costs, how stops land.

#include "platform/core/Engine.h"
#include "platform/core/ManualTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Runs coroutine tasks on an engine stepped by hand and checks in which frame each part of a
// routine runs. Host's routines append "what@frame" to a trace, so comparing one list checks both
// order and timing. StartCoroutine runs a routine up to its first wait at once, and later calls of
// engine.Frame carry it on until it ends or is stopped. ManualTask drives the same routines
// without the scheduler, moving only when Step is called.
constexpr float STEP = 1.0f / 60.0f;

class Host : public Component {
public:
    std::vector<std::string> trace;
    TaskHandle handle;

    // The frame count is 0 until the first call of Frame, so marks made inside a start call at the
    // beginning of a test end in @0.
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(engine().time().frameCount())); }

    // Makes n ticks on successive frames, then "done" one frame after the last. With n = 2,
    // started at frame 0: tick@0, tick@1, done@2.
    Task WaitFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Mark("tick");
            co_await NextFrame{};
        }
        Mark("done");
    }
    Task Immediate() {
        Mark("inner");
        co_return;
    }
    // Awaits one routine that ends at once and one that takes two frames, so its own end falls two
    // frames after its start.
    Task Outer() {
        Mark("outer-begin");
        co_await Immediate();
        Mark("outer-after-inner");
        co_await WaitFrames(2);
        Mark("outer-end");
    }
    Task WaitSeconds(float s) {
        Mark("wait");
        co_await Seconds{s};
        Mark("resumed");
    }
    Task StopsItself() {
        co_await NextFrame{};  // the handle is only assigned once the start call returns
        Mark("before-stop");
        StopCoroutine(handle);
        Mark("after-stop");  // the advance runs to its end
        co_await NextFrame{};
        Mark("never");
    }
};

struct TaskTest : ::testing::Test {
    Engine engine;
    Host* host = nullptr;
    void SetUp() override { host = engine.CreateObject("host")->AddComponent<Host>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(STEP);
    }
};

TEST_F(TaskTest, FirstAdvanceRunsInsideStart) {
    host->StartCoroutine(host->WaitFrames(2));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@0"}));
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@0", "tick@1"}));
    Frames(1);
    EXPECT_EQ(host->trace.back(), "done@2");
}

TEST_F(TaskTest, AwaitedRoutineThatEndsAtOnceCostsNoFrame) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer-begin@0", "inner@0", "outer-after-inner@0", "tick@0"}));
    Frames(2);
    EXPECT_EQ(host->trace.back(), "outer-end@2");
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

// Control passes between routines through the task's advance, not by one
// coroutine calling the next: a million routines that end at once, each
// awaited in turn, run within one advance on a stack that does not grow.
TEST_F(TaskTest, ManyAwaitedRoutinesEndingAtOnceRunInOneAdvanceWithoutDeepeningTheStack) {
    struct Counter : Component {
        int ended = 0;
        Task EndAtOnce() {
            ++ended;
            co_return;
        }
        // The first run of awaits happens inside the start call and the second inside a frame's
        // advance, so both ways of advancing are tested.
        Task CallMany(int n) {
            for (int i = 0; i < n; ++i) co_await EndAtOnce();
            co_await NextFrame{};
            for (int i = 0; i < n; ++i) co_await EndAtOnce();
        }
    };
    // Large enough that a native call kept open for each awaited routine would exhaust the stack.
    constexpr int N = 1000000;
    Counter* counter = engine.CreateObject("counter")->AddComponent<Counter>();
    TaskHandle t = counter->StartCoroutine(counter->CallMany(N));
    EXPECT_EQ(counter->ended, N);
    EXPECT_TRUE(t.IsRunning());
    Frames(1);
    EXPECT_EQ(counter->ended, 2 * N);
    EXPECT_FALSE(t.IsRunning());
}

TEST_F(TaskTest, SecondsWaitResumesOnFirstFrameReachingIt) {
    struct Case {
        float seconds;
        std::string resumed;
    };
    // 0.5 s at 60 fps is 30 frames of 1/60 s; a zero wait still waits a frame.
    for (const Case& c :
         {Case{0.5f, "resumed@30"}, Case{0.0f, "resumed@1"}, Case{0.1f, "resumed@6"}, Case{0.101f, "resumed@7"}}) {
        // Each case gets its own engine, so the frame numbers start from 0 again.
        Engine e;
        Host* h = e.CreateObject("h")->AddComponent<Host>();
        h->StartCoroutine(h->WaitSeconds(c.seconds));
        // 40 frames outlast the longest wait, which is 30.
        for (int i = 0; i < 40; ++i) e.Frame(STEP);
        ASSERT_EQ(h->trace.size(), 2u) << c.seconds;
        EXPECT_EQ(h->trace[1], c.resumed) << c.seconds;
    }
}

TEST_F(TaskTest, StopDuringOwnAdvanceFinishesThatAdvance) {
    host->handle = host->StartCoroutine(host->StopsItself());
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before-stop@1", "after-stop@1"}));
    EXPECT_FALSE(host->handle.IsRunning());
    Frames(3);
    EXPECT_EQ(host->trace.size(), 2u);
}

TEST_F(TaskTest, StopOneLeavesOthers) {
    TaskHandle a = host->StartCoroutine(host->WaitFrames(5));
    // 0.05 s is 3 frames, so this task has to resume at frame 3, after the other one is stopped.
    host->StartCoroutine(host->WaitSeconds(0.05f));
    Frames(1);
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(static_cast<bool>(a));  // the handle still names the task it started
    Frames(5);
    EXPECT_EQ(std::count(host->trace.begin(), host->trace.end(), "resumed@3"), 1);
    // The stopped task ticked in its start call and in frame 1, and at no later frame.
    EXPECT_EQ(std::count_if(host->trace.begin(), host->trace.end(),
                            [](const std::string& s) { return s.rfind("tick", 0) == 0; }),
              2);
}

TEST_F(TaskTest, StopAllAndDeactivationAndDestructionEndTasks) {
    for (int variant = 0; variant < 3; ++variant) {
        Engine e;
        GameObject* object = e.CreateObject("h");
        Host* h = object->AddComponent<Host>();
        // Ten frames and one second both reach well past the two frames run here, so neither task
        // can have ended by itself.
        TaskHandle t = h->StartCoroutine(h->WaitFrames(10));
        h->StartCoroutine(h->WaitSeconds(1.0f));
        e.Frame(STEP);
        if (variant == 0) h->StopAllCoroutines();
        if (variant == 1) object->SetActive(false);
        if (variant == 2) e.Destroy(*object);
        e.Frame(STEP);
        // In the destroy case the host is gone by now, and the handle must still give an answer.
        EXPECT_FALSE(t.IsRunning()) << variant;
        EXPECT_EQ(e.tasks().RunningCount(), 0u) << variant;
        if (variant == 1) {
            // Reactivating does not bring stopped tasks back.
            object->SetActive(true);
            // 70 frames are more than the second that the other task was waiting for, so either
            // task would have left a later mark if it had come back.
            for (int i = 0; i < 70; ++i) e.Frame(STEP);
            EXPECT_EQ(h->trace.back(), "tick@1");
        }
    }
}

TEST_F(TaskTest, TaskStartedDuringFrameIsNotAdvancedTwiceThatFrame) {
    struct Starter : Component {
        Host* target = nullptr;
        bool started = false;
        void Update() override {
            // Update runs every frame; without this guard each frame would start another task.
            if (started) return;
            started = true;
            target->StartCoroutine(target->WaitFrames(2));
        }
    };
    Frames(1);
    // The target is set before the next Frame, so it is there when Update first runs.
    engine.CreateObject("starter")->AddComponent<Starter>()->target = host;
    // Frame 2: Starter's Start, then its Update starts the task, which ticks
    // once inside the start call and is not advanced again by that frame's tasks.
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@2"}));
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@2", "tick@3"}));
}

TEST_F(TaskTest, StartingOnInactiveObjectIsRefused) {
    host->gameObject().SetActive(false);
    TaskHandle h = host->StartCoroutine(host->WaitFrames(1));
    EXPECT_FALSE(static_cast<bool>(h));
    // Calling WaitFrames only creates the routine. Its body does not run until it is advanced, so
    // a refused start leaves no mark.
    EXPECT_TRUE(host->trace.empty());
    EXPECT_EQ(engine.log().Lines().back().level, LogLevel::Error);
}

TEST_F(TaskTest, NestedRoutineStoppedMidWayIsDestroyedWithItsCaller) {
    struct Guarded : Component {
        int* alive = nullptr;
        // Counts the routines whose locals are alive: up on entry, down when the coroutine's frame
        // is destroyed.
        struct Guard {
            int* n;
            explicit Guard(int* p) : n(p) { ++*n; }
            ~Guard() { --*n; }
        };
        Task Inner() {
            Guard g(alive);
            // The loop has no end of its own, so only destroying the routine can run the guard's
            // destructor.
            for (;;) co_await NextFrame{};
        }
        Task Outer() {
            Guard g(alive);
            co_await Inner();
        }
    };
    int alive = 0;
    Guarded* g = engine.CreateObject("g")->AddComponent<Guarded>();
    g->alive = &alive;
    TaskHandle t = g->StartCoroutine(g->Outer());
    Frames(2);
    EXPECT_EQ(alive, 2);
    g->StopCoroutine(t);
    // Checked without another Frame: the stop itself has to destroy both the waiting inner routine
    // and its caller.
    EXPECT_EQ(alive, 0);
}

}  // namespace

namespace {

TEST(ManualTaskTest, StepsThroughNestedRoutinesOneAdvanceAtATime) {
    Platform::Engine engine;
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
    Platform::ManualTask task(host->Outer());
    EXPECT_TRUE(host->trace.empty());  // nothing runs until the first step
    EXPECT_TRUE(task.Step());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer-begin@0", "inner@0", "outer-after-inner@0", "tick@0"}));
    EXPECT_TRUE(task.Step());   // the nested routine's second tick
    EXPECT_FALSE(task.Step());  // its end and the caller's end in one advance
    // The engine was not stepped, so even the last mark carries frame 0.
    EXPECT_EQ(host->trace.back(), "outer-end@0");
    EXPECT_TRUE(task.Done());
    EXPECT_FALSE(task.Step());
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);  // the scheduler never saw it
}

}  // namespace
