// Touch phases, deltas and the primary pointer across frames; the script
// format that headless runs feed them from.

#include "platform/backends/headless/InputScript.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

using namespace Platform;

namespace {

// Follows one finger from landing to gone over five BeginFrame calls. What is fed shows up in the
// queries after the next BeginFrame, so each block feeds first, begins a frame, then looks.
TEST(Input, TouchPhasesAndDeltasFollowFrames) {
    Input input;
    input.FeedTouchDown(3, {10, 20});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());

    input.FeedTouchMove(3, {15, 20});
    input.FeedTouchMove(3, {18, 24});  // several moves in a frame add up
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from where the last frame left the finger: (10, 20) to (18, 24) is (8, 4).
    // Taking only the last move would give (3, 4).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(8, 4));
    EXPECT_FALSE(input.GetMouseButtonDown());

    // Nothing is fed before this frame, so the finger is still down but must drop the old delta
    // rather than repeat it.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    input.FeedTouchUp(3, {20, 24});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // A lift carries a position of its own, so the frame that ends the touch can still move it:
    // (18, 24) to (20, 24).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(2, 0));
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());

    // An ended touch is listed for one frame only, and the button-up edge goes with it.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp());
}

// A touch has one phase per frame, so a down and an up fed before the same BeginFrame are spread
// over two. The second BeginFrame gets no new input and still has to deliver the Ended; otherwise
// code that looks once a frame would miss half of the tap.
TEST(Input, TapWithinOneFrameIsSeenAsBeganThenEnded) {
    Input input;
    input.FeedTouchDown(0, {5, 5});
    input.FeedTouchUp(0, {5, 5});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, SeveralFingersAndKeys) {
    Input input;
    input.FeedTouchDown(0, {1, 1});
    input.BeginFrame();
    // The second finger lands a frame after the first, so the list holds two phases at once and
    // the age of the fingers is clear.
    input.FeedTouchDown(1, {50, 50});
    input.FeedKeyDown(KeyCode::Escape);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.mousePosition(), Vector2(1, 1));  // the oldest finger is the pointer
    EXPECT_TRUE(input.backKeyDown());
    input.FeedTouchCancel(0);
    input.BeginFrame();
    // The back key is an edge seen in one frame, while GetKey stays true for as long as Escape is
    // held.
    EXPECT_FALSE(input.backKeyDown());
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    input.FeedKeyUp(KeyCode::Escape);
    input.BeginFrame();
    // Finger 0 was still listed in the frame that cancelled it. One frame later only finger 1 is
    // left.
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST(Input, ActivityIsAnyFingerOrKeyInTheFrame) {
    Input input;
    input.BeginFrame();
    EXPECT_FALSE(input.HasActivity());
    input.FeedTouchDown(0, {1, 1});
    input.ClaimTouch(0);  // a finger on a button is the player too
    input.BeginFrame();
    EXPECT_TRUE(input.HasActivity());
    input.FeedTouchUp(0, {1, 1});
    input.BeginFrame();
    EXPECT_TRUE(input.HasActivity());  // lifting in this frame
    input.BeginFrame();
    EXPECT_FALSE(input.HasActivity());
    input.FeedKeyDown(KeyCode::U);
    input.FeedKeyUp(KeyCode::U);  // pressed and let go between two frames
    input.BeginFrame();
    EXPECT_TRUE(input.HasActivity());
    // The whole key press belongs to the frame before, so a frame with nothing fed is idle again.
    input.BeginFrame();
    EXPECT_FALSE(input.HasActivity());
}

TEST(Input, AFingerLandingAsOthersLiftIsDownAndThePointer) {
    Input input;
    input.FeedTouchDown(0, {1, 1});
    input.FeedTouchDown(1, {2, 2});
    input.BeginFrame();
    input.FeedTouchUp(0, {1, 1});
    input.FeedTouchUp(1, {2, 2});
    input.FeedTouchDown(2, {50, 50});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 3);  // the lifted ones stay in the list for this frame
    ASSERT_EQ(input.fingersDownCount(), 1);
    // GetFingerDown counts only fingers still on the screen, so finger 2 is at index 0 here
    // although two lifted ones are also in the touch list.
    EXPECT_EQ(input.GetFingerDown(0).fingerId, 2);
    EXPECT_EQ(input.mousePosition(), Vector2(50, 50));
    EXPECT_TRUE(input.GetMouseButton());
    // The button was already held in the frame before by the other fingers. The new finger still
    // counts as a fresh press.
    EXPECT_TRUE(input.GetMouseButtonDown());
    input.FeedTouchUp(2, {60, 60});
    input.BeginFrame();
    EXPECT_EQ(input.fingersDownCount(), 0);
    EXPECT_EQ(input.mousePosition(), Vector2(60, 60));  // the last finger is the pointer where it lifts
    EXPECT_TRUE(input.GetMouseButtonUp());
}

TEST(InputScript, CommandsLandOnTheirFrames) {
    InputScript script;
    ASSERT_EQ(script
                  .Parse("# a swipe, then a tap\n"
                         "@10 swipe 0 100 100 200 100 4\n"
                         "wait 1\n"
                         "tap 1 5 5\n"
                         "at 30\n"
                         "back\n"
                         "key u\n",
                         "s.txt")
                  .Text(),
              "");
    using K = ScriptEvent::Kind;
    std::vector<std::tuple<std::int64_t, K, float>> got;
    for (const auto& e : script.events()) got.emplace_back(e.frame, e.kind, e.position.x);
    // The swipe lands on frame 10, makes four moves of 25 on frames 11 to 14 and lifts on 15,
    // which leaves the cursor on 16. The wait makes that 17, where the tap starts. Key commands
    // leave the cursor where it is, so both keys go down on 30 and up on 31. Events are ordered by
    // frame, not by command, so both downs come before the first up.
    const std::vector<std::tuple<std::int64_t, K, float>> want = {
        {10, K::Down, 100.0f},  {11, K::Move, 125.0f},  {12, K::Move, 150.0f}, {13, K::Move, 175.0f},
        {14, K::Move, 200.0f},  {15, K::Up, 200.0f},    {17, K::Down, 5.0f},   {18, K::Up, 5.0f},
        {30, K::KeyDown, 0.0f}, {30, K::KeyDown, 0.0f}, {31, K::KeyUp, 0.0f},  {31, K::KeyUp, 0.0f}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(script.lastFrame(), 31);

    Input input;
    // Frame 10 holds the Down of the swipe, so feeding that frame and beginning it leaves one
    // touch.
    script.Feed(10, input);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 1);
}

TEST(Input, PositionsPastAnyScreenAreHeldToTheLimit) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the position fed and the position kept. NaN has no side to be held to and ends
    // at the negative limit, while its y passes unchanged. The last pair is off any screen but
    // within the limit, so it is left alone.
    const std::pair<Vector2, Vector2> cases[] = {
        {{3e38f, -3e38f}, {Input::MAX_COORDINATE, -Input::MAX_COORDINATE}},
        {{inf, -inf}, {Input::MAX_COORDINATE, -Input::MAX_COORDINATE}},
        {{std::nanf(""), 12.5f}, {-Input::MAX_COORDINATE, 12.5f}},
        {{-20.0f, 999999.0f}, {-20.0f, 999999.0f}},
    };
    for (const auto& [fed, held] : cases) {
        Input input;
        input.FeedTouchDown(0, fed);
        input.BeginFrame();
        input.FeedTouchMove(0, fed);
        input.BeginFrame();
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).position, held) << fed.x << "," << fed.y;
        // Both positions are held before they are subtracted. With raw infinities the difference
        // would be NaN, which equals nothing.
        EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0.0f));
    }
}

TEST(InputScript, MalformedLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"down 0 1", "s.txt:1: expected \"down|move|up ID X Y\""},
        {"\n\nflick 0 1 2", "s.txt:3: unknown command 'flick'"},
        {"down x 1 2", "s.txt:1: finger id must be an integer from 0 to 9, got 'x'"},
        {"move 0 1 nan", "s.txt:1: y must be a number, got 'nan'"},
        {"@0 down 0 1 2", "s.txt:1: frame after '@' must be an integer from 1 to 10000000"},
        {"wait -2", "s.txt:1: frames must be an integer from 0 to 10000000, got '-2'"},
        {"key hyper", "s.txt:1: unknown key 'hyper'"},
        {"swipe 0 1 1 2 2 0", "s.txt:1: frames must be an integer from 1 to 3600, got '0'"},
        {"down 12 1 1", "s.txt:1: finger id must be an integer from 0 to 9, got '12'"},
        // Counts and frames are bounded: nothing allocates without limit or
        // moves the frame cursor past what an integer holds.
        {"move 0 1e39 1", "s.txt:1: x must be a number, got '1e39'"},
        {"swipe 0 1 1 2 2 1000000000", "s.txt:1: frames must be an integer from 1 to 3600, got '1000000000'"},
        {"at 9223372036854775807\ntap 0 1 1",
         "s.txt:1: frame must be an integer from 1 to 10000000, got "
         "'9223372036854775807'"},
        {"wait 99999999999999999999",
         "s.txt:1: frames must be an integer from 0 to 10000000, got "
         "'99999999999999999999'"},
        {"at 10000000\nhold 0 1 1 10000000", "s.txt:2: the script goes past frame 10000000"},
        {"at 10000000\nwait 10000000\nwait 10000000", "s.txt:2: the script goes past frame 10000000"},
    };
    for (const Case& c : cases) {
        InputScript script;
        EXPECT_EQ(script.Parse(c.text, "s.txt").Text(), c.error) << c.text;
    }
}

TEST(InputScript, StepSetsTheFrameTimeFromItsFrameOn) {
    InputScript script;
    ASSERT_EQ(script.Parse("@5 step 0.5\n@9 step 10\n@9 step 2\n", "s.txt").Text(), "");
    // Before the first step line there is no value to give, which is kept apart from any real step
    // time.
    EXPECT_EQ(script.StepAt(4), std::nullopt);
    EXPECT_EQ(script.StepAt(5), 0.5f);
    EXPECT_EQ(script.StepAt(8), 0.5f);
    EXPECT_EQ(script.StepAt(9), 2.0f);  // the later line of a frame wins
    // The bounds are tried from outside: 10 was accepted above and 11 is not, and a step must be
    // more than zero.
    for (const char* bad : {"step 0", "step -1", "step 11", "step nan"}) {
        EXPECT_NE(script.Parse(bad, "s.txt").Text(), "") << bad;
    }
}

TEST(InputScript, EventsPastTheLimitAreRefused) {
    std::string text;
    // A swipe makes one Down, one Move per frame and one Up, so 3600 frames give 3602 events. Of
    // the 1000000 allowed, 277 such lines use 997754. The loop writes 278 lines, and the last one
    // must be refused by its number.
    constexpr std::size_t PER_LINE = InputScript::MAX_SWIPE_FRAMES + 2;
    for (std::size_t i = 0; i <= InputScript::MAX_EVENTS / PER_LINE; ++i) text += "swipe 0 0 0 9 9 3600\n";
    InputScript script;
    EXPECT_EQ(script.Parse(text, "s.txt").Text(),
              "s.txt:" + std::to_string(InputScript::MAX_EVENTS / PER_LINE + 1) + ": more than 1000000 input events");
}

TEST(InputScript, ScriptFilesThatAreNotRegularAreRefusedWithoutBlocking) {
    // Opening a pipe to read normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test. The process id keeps runs at the same time from colliding on the
    // name, since mkfifo fails on an existing path.
    const std::string fifo = ::testing::TempDir() + "plenara-input-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    InputScript script;
    EXPECT_EQ(script.LoadFile(fifo).Text(), fifo + ": not a regular file");
    // This device never reaches an end, so reading it to the end would not return.
    EXPECT_EQ(script.LoadFile("/dev/zero").Text(), "/dev/zero: not a regular file");
    EXPECT_EQ(script.LoadFile(::testing::TempDir()).Text(), ::testing::TempDir() + ": not a regular file");
    ::unlink(fifo.c_str());
}

}  // namespace
