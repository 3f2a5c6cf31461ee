// The animation state machine: bools, triggers, exit times, named states,
// playback speed and the blend between states.

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Builds a fresh controller on each call, so a test may change its copy freely. Order matters
// here: the first state of each layer is where it starts, the fixture reads Body as layer 0 and
// Hands as layer 1, and the validation cases below reach transitions and states by index.
std::shared_ptr<AnimatorController> Walker() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Walker";
    c->parameters = {{"isWalking", false, false}, {"Jump", true, false}, {"Wave", true, false}};
    AnimatorLayerDesc body;
    body.name = "Body";
    // Each state gives its name, length in seconds, whether it loops, the state that follows it
    // and its speed. Bow names no follower, so it leaves only through its transition below.
    body.states = {{"Idle", 1.0f, true, "", 1.0f},
                   {"Walk", 0.5f, true, "", 2.0f},
                   {"Jump", 0.4f, false, "Idle", 1.0f},
                   {"Bow", 1.0f, false, "", 1.0f}};
    // An empty source means any state. Bow to Idle has no condition; the true after its empty list
    // makes it wait for the state to play through.
    body.transitions = {{"Idle", "Walk", {{ConditionKind::If, "isWalking"}}, false, 0.2f, false},
                        {"Walk", "Idle", {{ConditionKind::IfNot, "isWalking"}}, false, 0.2f, false},
                        {"", "Jump", {{ConditionKind::Trigger, "Jump"}}, false, 0.0f, false},
                        {"Bow", "Idle", {}, true, 0.0f, false}};
    AnimatorLayerDesc hands;
    hands.name = "Hands";
    hands.states = {{"Rest", 1.0f, true, "", 1.0f}, {"Wave", 0.3f, false, "Rest", 1.0f}};
    // The last value lets the transition enter the state it is already in. It is true here and
    // false for Jump, which the restart test relies on.
    hands.transitions = {{"", "Wave", {{ConditionKind::Trigger, "Wave"}}, false, 0.0f, true}};
    c->layers = {body, hands};
    return c;
}

struct AnimatorTest : ::testing::Test {
    Engine engine;
    Animator* animator = nullptr;
    void SetUp() override {
        animator = engine.CreateObject("Model")->AddComponent<Animator>();
        // An empty string means no fault was found. A failure here ends SetUp, and the test body
        // is then skipped.
        ASSERT_EQ(Walker()->Validate(), "");
        animator->SetController(Walker());
    }
    const std::string& Body() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    const std::string& Hands() const { return animator->GetCurrentAnimatorStateInfo(1).name; }
};

}  // namespace

TEST_F(AnimatorTest, EachLayerStartsInItsFirstState) {
    EXPECT_EQ(Body(), "Idle");
    EXPECT_EQ(Hands(), "Rest");
    EXPECT_EQ(animator->GetLayerIndex("Hands"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Feet"), -1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(7).name, "");  // no such layer: an empty answer
}

TEST_F(AnimatorTest, BoolsSwitchStatesBothWaysWithABlend) {
    animator->SetBool("isWalking", true);
    // Shorter than the 0.2 second blend, so Idle is still fading out when the layer is read.
    animator->Advance(0.05f);
    EXPECT_EQ(Body(), "Walk");
    const AnimatorLayerState& layer = animator->GetLayer(0);
    EXPECT_EQ(layer.previous.name, "Idle");
    EXPECT_LT(layer.blend, 1.0f);
    animator->Advance(0.3f);
    EXPECT_EQ(animator->GetLayer(0).blend, 1.0f);
    // 0.3 s at speed 2 gives 0.6. The 0.05 s step that entered Walk adds nothing, and the time is
    // not wrapped at the state's length of 0.5.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).time, 0.6f, 1e-5f);  // the walk plays at twice the speed
    animator->SetBool("isWalking", false);
    animator->Advance(0.01f);
    EXPECT_EQ(Body(), "Idle");
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItThenIsSpent) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    animator->Advance(0.01f);
    EXPECT_EQ(Body(), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    animator->Advance(0.5f);  // a state that does not loop goes on to its next one
    EXPECT_EQ(Body(), "Idle");
    // The trigger is already spent, so clearing it again must change nothing.
    animator->ResetTrigger("Jump");
    animator->Advance(0.01f);
    EXPECT_EQ(Body(), "Idle");
}

TEST_F(AnimatorTest, AnAnyStateTransitionRestartsItsStateOnlyWhenAllowedTo) {
    animator->SetTrigger("Wave");
    animator->Advance(0.1f);
    EXPECT_EQ(Hands(), "Wave");
    // Moves Wave to 0.1 of its 0.3 seconds, so that a restart to zero can be told from a state
    // that merely stayed.
    animator->Advance(0.1f);
    animator->SetTrigger("Wave");
    animator->Advance(0.01f);
    EXPECT_EQ(Hands(), "Wave");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).time, 0.0f, 1e-6f);  // restarted
    // The body's "Jump" may not restart itself: the trigger waits.
    animator->SetTrigger("Jump");
    animator->Advance(0.01f);
    animator->SetTrigger("Jump");
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, ExitTimeTransitionsWaitForAPlayThrough) {
    EXPECT_TRUE(animator->Play("Bow"));
    // Half of Bow's one second: with no condition to hold it back, only the exit time keeps the
    // state. The next step brings the total to 1.1 and lets it go.
    animator->Advance(0.5f);
    EXPECT_EQ(Body(), "Bow");
    animator->Advance(0.6f);
    EXPECT_EQ(Body(), "Idle");
}

TEST_F(AnimatorTest, PlayFindsTheLayerThatHasTheState) {
    // With no layer given the search goes past Body, which has no Wave, and leaves that layer's
    // state alone.
    EXPECT_TRUE(animator->Play("Wave"));
    EXPECT_EQ(Hands(), "Wave");
    EXPECT_EQ(Body(), "Idle");
    // The third argument is a fraction of the state's length: 0.5 of 0.4 seconds starts Jump 0.2
    // seconds in.
    EXPECT_TRUE(animator->Play("Jump", 0, 0.5f));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f, 1e-5f);
    EXPECT_FALSE(animator->Play("Moonwalk"));
    EXPECT_FALSE(animator->Play("Wave", 0));  // not in that layer
    // The two refused calls before this left the running state as it was.
    EXPECT_TRUE(animator->IsInState("Jump"));
}

TEST_F(AnimatorTest, SpeedScalesTheFrameTime) {
    animator->speed = 0.5f;
    // 0.2 s of frame time at speed 0.5 moves Idle by 0.1 s. At speed 0 the second frame must leave
    // that value standing.
    engine.Frame(0.2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).time, 0.1f, 1e-5f);
    animator->speed = 0.0f;
    engine.Frame(0.2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).time, 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ParametersTheControllerDoesNotKnowAreStillKept) {
    animator->SetBool("UnderBox", true);
    EXPECT_TRUE(animator->GetBool("UnderBox"));
    EXPECT_FALSE(animator->GetBool("Nothing"));
    Animator bare;  // no controller at all
    bare.SetBool("isFalling", true);
    EXPECT_TRUE(bare.GetBool("isFalling"));
    EXPECT_FALSE(bare.Play("Idle"));
    // Nothing is checked afterwards: returning without a controller to step is the test.
    bare.Advance(1.0f);
}

// A parameter the controller lacks is a misspelt name: said once per name (a
// content error in debug builds), and never for the names it declares.
TEST_F(AnimatorTest, AParameterTheControllerLacksIsReportedOncePerName) {
    // Counts error lines holding the name in quotes. The closing quote matters, as without it a
    // search for isWalkin would also match isWalking.
    const auto reported = [&](const std::string& name) {
        int lines = 0;
        for (const LogLine& line : engine.log().Lines()) {
            if (line.level == LogLevel::Error && line.text.find("parameter '" + name + "'") != std::string::npos)
                ++lines;
        }
        return lines;
    };
    animator->SetBool("isWalking", true);
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Wave");
    // Besides proving that declared names stay quiet, the empty log makes the first misspelt name
    // the front line checked further down.
    EXPECT_TRUE(engine.log().Lines().empty());
    struct Case {
        std::string name;
        bool trigger;
    };
    // The last two names are declared, but as the other kind, so the lookup must compare kind as
    // well as name.
    const std::vector<Case> misspelt = {{"isWalkin", false}, {"Jmp", true}, {"Jump", false}, {"isWalking", true}};
    for (const Case& c : misspelt) {
        // Each name is set twice, so a report on every call would count 2 instead of 1.
        for (int i = 0; i < 2; ++i) c.trigger ? animator->SetTrigger(c.name) : animator->SetBool(c.name, true);
    }
    EXPECT_EQ(reported("isWalkin"), 1);
    EXPECT_EQ(reported("Jmp"), 1);
    EXPECT_EQ(reported("Jump") + reported("isWalking"), 2) << "a boolean by a trigger's name, and the other way round";
    EXPECT_NE(engine.log().Lines().front().text.find("controller 'Walker' has no boolean parameter 'isWalkin'"),
              std::string::npos);
#ifndef NDEBUG
    // One content error for each name, four in all, although eight calls were made.
    EXPECT_EQ(engine.contentErrors().size(), misspelt.size());
#else
    EXPECT_TRUE(engine.contentErrors().empty());
#endif
}

TEST(AnimatorController, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* fault;
        std::function<void(AnimatorController&)> spoil;
        const char* message;
    };
    // Each case breaks one thing in a valid controller. Clearing the Hands states also leaves that
    // layer's transition without its target, yet the answer must still name the empty layer.
    const Case cases[] = {
        {"unknown target", [](AnimatorController& c) { c.layers[0].transitions[0].to = "Fly"; },
         "transition to unknown state 'Fly'"},
        {"unknown source", [](AnimatorController& c) { c.layers[0].transitions[0].from = "Swim"; },
         "transition from unknown state 'Swim'"},
        {"unknown parameter", [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "x"; },
         "reads unknown parameter 'x'"},
        {"unknown next", [](AnimatorController& c) { c.layers[0].states[2].next = "Nap"; },
         "goes on to unknown state 'Nap'"},
        {"empty layer", [](AnimatorController& c) { c.layers[1].states.clear(); }, "layer 'Hands' has no states"},
    };
    for (const Case& c : cases) {
        // A new controller for each case keeps one fault from showing up in the next.
        auto controller = Walker();
        c.spoil(*controller);
        EXPECT_NE(controller->Validate().find(c.message), std::string::npos)
            << c.fault << ": " << controller->Validate();
    }
}
