// The heads-up controls in a running level, pressed by scripted fingers at
// the places the layout puts the buttons: undo once per tap and repeating
// while held, restart, menu, the free camera, the level number and the swipe
// hint; and the press-down look of a button.

#include "game/hud/ButtonDownOnClick.h"
#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/AudioLog.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Plenara;
using Platform::Vector2;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

constexpr float STEP = LevelScene::STEP;
// The tests that need a second finger use FINGER + 1, so the two touches stay apart.
constexpr int FINGER = 4;

// Rounds to the nearest frame, so a quotient that float error leaves just under a whole number
// does not lose one.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / STEP)); }

struct Hud : ::testing::Test {
    // Scene 3 of a build, so the level number shows; the buttons are in after 3 s.
    LevelScene scene{FixtureLevel("pieces.level"), 3};
    Platform::Engine& engine = scene.engine;

    // A failed assertion here keeps the test body from running, so each test can count on visible
    // buttons and a level that takes input.
    void SetUp() override {
        ASSERT_EQ(scene.error, "");
        scene.Frames(FramesFor(3.1f));
        ASSERT_FALSE(ui()->buttonsHidden());
        ASSERT_FALSE(game()->inputDisabled());
    }

    // The controller and the UI are looked up on each call and not kept, because a restart loads
    // the scene again and a stored pointer would still refer to the old objects.
    Game* game() { return Game::Instance(engine); }
    UI* ui() { return engine.FindObjectOfType<UI>(); }
    // The path is relative to the UI's own transform. The result is null when nothing is found
    // there, and the helpers below use it unchecked, so they need a path that exists.
    Platform::GameObject* Part(const char* path) {
        Platform::Transform* t = ui()->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Where the layout puts a button, in screen pixels.
    Vector2 Centre(const char* button) {
        return Part(button)->GetComponent<Platform::Button>()->graphic()->GetScreenRect().center();
    }
    // Runs a frame after feeding the touch, so the press has been handled by the time this
    // returns. Tests that count frames exactly feed the touch themselves instead.
    void Down(Vector2 at) {
        engine.input().FeedTouchDown(FINGER, at);
        scene.Frames(1);
    }
    void Up(Vector2 at) {
        engine.input().FeedTouchUp(FINGER, at);
        scene.Frames(1);
    }
    void Tap(const char* button) {
        // Read once, before the press, so the finger lifts at the very point where it landed even
        // if the press changes the button's look.
        const Vector2 at = Centre(button);
        Down(at);
        Up(at);
    }
    // Steps that move the creature, settled; the level then has undo records to spend.
    void Walk(int steps) {
        // Steps alternate topRight and topLeft, starting with topRight on every call. Each one
        // settles before the positions are compared, so a blocked step fails here and not later as
        // a puzzling undo count. A failed assertion leaves only this helper, not the test that
        // called it.
        for (int i = 0; i < steps; ++i) {
            const Vector3 before = game()->character()->transform().position();
            game()->InputMove(i % 2 ? Swipe::topLeft : Swipe::topRight);
            ASSERT_GE(game()->Settle(), 0);
            ASSERT_NE(game()->character()->transform().position(), before) << "step " << i;
        }
    }
    Vector3 CreatureAt() { return game()->character()->transform().position(); }
};

TEST_F(Hud, ATapOnUndoUndoesOnceAndMovesNothingElse) {
    Walk(2);
    Game& g = *game();
    // This undo leaves the creature where the first of the two steps had put it. Walk(1) then
    // repeats the second step's place in the history with a fresh topRight step, so the tapped
    // undo must land on afterOne again.
    g.Undo();
    ASSERT_GE(g.Settle(), 0);
    const Vector3 afterOne = CreatureAt();
    Walk(1);
    const int steps = g.stepsCount();
    const int undos = g.undosCount();
    const float cameraTarget = g.cameraRig.rotationHorizontalTarget;

    Tap("SafeArea/Undo");
    EXPECT_FALSE(g.inputDisabled());  // the lift gave the level its input back
    ASSERT_GE(g.Settle(), 0);
    EXPECT_EQ(g.undosCount(), undos + 1);
    EXPECT_NEAR(glm::distance(CreatureAt(), afterOne), 0.0f, 1e-4f);
    EXPECT_EQ(g.stepsCount(), steps);  // the finger on the button was no swipe
    EXPECT_EQ(g.storedSwipe(), Swipe::none);
    EXPECT_EQ(g.cameraRig.rotationHorizontalTarget, cameraTarget);
    // Waits well past the half second after which a held button repeats, to show that the lift
    // really ended the hold.
    scene.Frames(FramesFor(1.0f));
    EXPECT_EQ(g.undosCount(), undos + 1);
}

TEST_F(Hud, UndoHeldForASecondUndoesAtHalfASecondThenEveryFifthAndGivesInputBackOnLift) {
    // Six steps leave records to spare for the four undos made below: three from the long hold and
    // one from the short tap.
    Walk(6);
    Game& g = *game();
    const int undos = g.undosCount();
    const Vector2 at = Centre("SafeArea/Undo");
    // Fed without Down(), which would run a frame of its own, so that the loop's frame 1 is the
    // first to see the finger.
    engine.input().FeedTouchDown(FINGER, at);
    std::vector<float> undoneAt;
    for (int frame = 1; frame <= FramesFor(1.0f); ++frame) {
        const int before = g.undosCount();
        scene.Frames(1);
        // The first frame of the hold counts as time zero, hence frame - 1. Undos are expected at
        // 0.5, 0.7 and 0.9 s; the next would come at 1.1 s, after the finger has gone.
        if (g.undosCount() > before) undoneAt.push_back(static_cast<float>(frame - 1) * STEP);
        ASSERT_TRUE(g.inputDisabled()) << "frame " << frame;
    }
    // A second finger swiping meanwhile is the level's, and the level is not listening.
    const int steps = g.stepsCount();
    engine.input().FeedTouchDown(FINGER + 1, {270, 480});
    scene.Frames(1);
    // No frame is run for this lift; Up(at) feeds the other one and then runs the frame that
    // handles both. The move from (270, 480) to (200, 550) would count as a swipe if the level
    // were listening.
    engine.input().FeedTouchUp(FINGER + 1, {200, 550});
    Up(at);
    ASSERT_EQ(undoneAt.size(), 3u);
    // A repeat can only fall on a whole frame, so each time may be off by up to one and a half
    // frames.
    EXPECT_NEAR(undoneAt[0], 0.5f, STEP * 1.5f);
    EXPECT_NEAR(undoneAt[1], 0.7f, STEP * 1.5f);
    EXPECT_NEAR(undoneAt[2], 0.9f, STEP * 1.5f);
    EXPECT_FALSE(g.inputDisabled());
    ASSERT_GE(g.Settle(), 0);
    EXPECT_EQ(g.undosCount(), undos + 3);  // the lift after a repeating hold adds none
    EXPECT_EQ(g.stepsCount(), steps);

    // Let go before half a second: the tap's one undo, no repeat.
    Down(at);
    // With the frame run by Down this is still short of 0.5 s, so only the lift undoes: 3 + 1 = 4
    // in all.
    scene.Frames(FramesFor(0.4f));
    Up(at);
    scene.Frames(FramesFor(1.0f));
    EXPECT_EQ(g.undosCount(), undos + 4);
}

TEST_F(Hud, ASwipeThatBeginsOnAButtonNeverReachesTheLevel) {
    const Vector2 at = Centre("SafeArea/RotateLeft");
    const int steps = game()->stepsCount();
    Down(at);
    for (int i = 1; i <= 8; ++i) {
        // The finger moves 50 pixels a frame and after eight moves is at the offset (240, 320)
        // where it lifts. A touch count of 0 on every frame shows that the button keeps the finger
        // even after it has slid off.
        engine.input().FeedTouchMove(FINGER, at + Vector2(30.0f, 40.0f) * static_cast<float>(i));
        scene.Frames(1);
        EXPECT_EQ(engine.input().touchCount(), 0);
    }
    Up(at + Vector2(240.0f, 320.0f));
    ASSERT_GE(game()->Settle(), 0);
    EXPECT_EQ(game()->stepsCount(), steps);
    EXPECT_EQ(game()->cameraRig.rotationHorizontalTarget, 0.0f);  // slid off: no click, no turn
}

TEST_F(Hud, TheTurnButtonsTurnAQuarterThatAnUndoTakesBack) {
    Tap("SafeArea/RotateRight");
    EXPECT_EQ(game()->cameraRig.rotationHorizontalTarget, 90.0f);
    ASSERT_GE(game()->Settle(), 0);
    Tap("SafeArea/RotateLeft");
    // The target changes with the tap itself, so the two turns need no settling between them: 90 -
    // 90 - 90 = -90. The one undo below takes back only the last of them, which gives 0.
    Tap("SafeArea/RotateLeft");
    EXPECT_EQ(game()->cameraRig.rotationHorizontalTarget, -90.0f);
    ASSERT_GE(game()->Settle(), 0);
    Tap("SafeArea/Undo");
    ASSERT_GE(game()->Settle(), 0);
    EXPECT_EQ(game()->cameraRig.rotationHorizontalTarget, 0.0f);
}

TEST_F(Hud, RestartLoadsTheLevelAgain) {
    Walk(1);
    ASSERT_EQ(game()->stepsCount(), 1);
    Tap("SafeArea/Restart");
    ASSERT_NE(game(), nullptr);
    // A new attempt: its clock started with the reload, and it has taken no step.
    EXPECT_LT(game()->levelTime(), 0.05f);
    // The walk had brought the count to 1, so 0 can only come from a level that has started
    // afresh.
    EXPECT_EQ(game()->stepsCount(), 0);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 3);
}

TEST_F(Hud, MenuPlaysTheQuitSoundAndStartsTheExit) {
    EXPECT_EQ(TestSupport::Plays(engine, "Sfx Quit to Menu"), 0);
    Tap("SafeArea/Menu");
    EXPECT_EQ(TestSupport::Plays(engine, "Sfx Quit to Menu"), 1);
    EXPECT_EQ(game()->state(), GameState::QuitToMenu);
    EXPECT_TRUE(game()->inputDisabled());
    EXPECT_TRUE(ui()->buttonsHidden());
    // The checks above come before this wait because they need the level's own controller and UI,
    // and by its end scene 0 has taken the level's place.
    scene.Frames(FramesFor(1.6f));
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
}

TEST_F(Hud, TheFreeCameraHidesFiveButtonsAndSwapsItsPicture) {
    const char* const five[] = {"SafeArea/Menu", "SafeArea/Restart", "SafeArea/Undo", "SafeArea/RotateRight",
                                "SafeArea/RotateLeft"};
    auto picture = [this] { return Part("SafeArea/Freeform/Icon")->GetComponent<Platform::Image>()->sprite; };
    EXPECT_EQ(picture(), ui()->freeformOn);
    Tap("SafeArea/Freeform");
    EXPECT_TRUE(game()->FreeformCamera());
    for (const char* b : five) EXPECT_FALSE(Part(b)->activeSelf()) << b;
    // The button stays because it is also the way out of the free camera, as the second tap shows.
    EXPECT_TRUE(Part("SafeArea/Freeform")->activeSelf());
    EXPECT_EQ(picture(), ui()->freeformOff);
    // Without this, the picture checks would pass even if both names stood for the same sprite.
    EXPECT_NE(ui()->freeformOn, ui()->freeformOff);
    scene.Frames(FramesFor(1.0f));
    Tap("SafeArea/Freeform");
    EXPECT_FALSE(game()->FreeformCamera());
    for (const char* b : five) EXPECT_TRUE(Part(b)->activeSelf()) << b;
    EXPECT_EQ(picture(), ui()->freeformOn);
}

TEST_F(Hud, AnUndoHoldEndsWhenTheFreeCameraHidesTheButtonUnderTheFinger) {
    Walk(4);
    const int undos = game()->undosCount();
    Down(Centre("SafeArea/Undo"));
    // The first finger stays on undo while the second taps the free camera button, well before the
    // half second at which undo would begin to repeat.
    engine.input().FeedTouchDown(FINGER + 1, Centre("SafeArea/Freeform"));
    scene.Frames(1);
    engine.input().FeedTouchUp(FINGER + 1, Centre("SafeArea/Freeform"));
    // Long enough for several repeats if the hold had gone on. The first finger is never lifted,
    // so losing the button must end the hold by itself, without an undo, and give the level its
    // input back.
    scene.Frames(FramesFor(1.5f));
    EXPECT_FALSE(ui()->undoHolded);
    EXPECT_EQ(game()->undosCount(), undos);
    EXPECT_FALSE(game()->inputDisabled());
}

TEST_F(Hud, ButtonsLeaveRoomForAThumbAndTheLevel) {
    const Platform::Canvas* canvas = ui()->GetComponent<Platform::Canvas>();
    for (const char* b : {"SafeArea/Menu", "SafeArea/Restart", "SafeArea/Undo", "SafeArea/RotateRight",
                          "SafeArea/RotateLeft", "SafeArea/Freeform"}) {
        const Platform::ScreenRect r = Part(b)->GetComponent<Platform::Button>()->graphic()->GetScreenRect();
        // Dividing by the canvas scale turns pixels into points, and the shorter side is the one
        // that counts. On a screen 960 high, the check below wants the whole button under 144 or
        // above 816.
        const float points = std::min(r.size().x, r.size().y) / canvas->ScaleFactor();
        EXPECT_GE(points, 44.0f) << b;
        // Along the top or the bottom edge, clear of the screen's middle where the level stands.
        EXPECT_TRUE(r.max.y < 960.0f * 0.15f || r.min.y > 960.0f * 0.85f) << b;
    }
}

// --- the level number and the swipe hint ----------------------------------------------

TEST(HudOnLevelOne, ShowsTheSwipeHintAndNoNumberAndATapDismissesItOnlyAfterItsTime) {
    LevelScene scene{FixtureLevel("pieces.level"), 1};
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    UI* ui = scene.engine.FindObjectOfType<UI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->levelNumber->gameObject().activeSelf());
    ASSERT_TRUE(ui->swipeHint->activeSelf());
    auto tapTheLevel = [&scene] {
        scene.engine.input().FeedTouchDown(FINGER, {270, 600});
        scene.Frames(1);
        scene.engine.input().FeedTouchUp(FINGER, {270, 600});
        scene.Frames(1);
    };
    // The first tap comes at about 2.3 s, too early; the further 0.3 s below puts the second one
    // past 2.6 s, when the hint may go.
    scene.Frames(FramesFor(2.3f));
    tapTheLevel();
    EXPECT_TRUE(ui->swipeHint->activeSelf()) << "a tap within its first 2.5 s";
    scene.Frames(FramesFor(0.3f));
    tapTheLevel();
    EXPECT_FALSE(ui->swipeHint->activeSelf());
}

TEST(HudOnLevelSeven, TheNumberFadesInHoldsAndFadesOutAndNoHintShows) {
    LevelScene scene{FixtureLevel("pieces.level"), 7};
    ASSERT_EQ(scene.error, "");
    UI* ui = scene.engine.FindObjectOfType<UI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->swipeHint->activeSelf());
    const Platform::Text& number = *ui->levelNumber;
    EXPECT_EQ(number.text, "7");
    // The fades are not linear: halfway in, at 0.4 s, the opacity is 0.29, and halfway out, at 1.3
    // s, it is 0.71. A linear fade would give 0.5 at both, far outside the tolerance of 0.06.
    struct Sample {
        float at;
        float opacity;
        bool shown;
    };
    // Fully in after 0.8 s, held 0.2 s, out 0.6 s later.
    const Sample samples[] = {
        {0.4f, 0.29f, true}, {0.85f, 1.0f, true}, {0.95f, 1.0f, true}, {1.3f, 0.71f, true}, {1.7f, 0.0f, false}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Sample times count from the start of the level, so only the difference from the last one
        // is run: 0.4 s, then 0.45 s, then 0.1 s.
        scene.Frames(FramesFor(s.at - now));
        now = s.at;
        EXPECT_NEAR(number.color.a, s.opacity, 0.06f) << s.at << " s";
        EXPECT_EQ(number.gameObject().activeSelf(), s.shown) << s.at << " s";
        // The conversion drops the alpha, so this checks that the fade changes the opacity and
        // leaves the colour alone.
        EXPECT_EQ(Platform::Vector3(number.color), Platform::Vector3(1.0f)) << "white throughout";
    }
}

// --- pressed buttons --------------------------------------------------------------------

struct PressedLook : ::testing::Test {
    Platform::Engine engine;
    Platform::Button* button = nullptr;
    Platform::Image* image = nullptr;
    ButtonDownOnClick* look = nullptr;
    int clicks = 0;

    void SetUp() override {
        Platform::GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<Platform::Canvas>()->scaleMode = Platform::CanvasScaleMode::ConstantPointSize;
        Platform::GameObject* object = engine.CreateObject("Button", &root->transform());
        image = object->AddComponent<Platform::Image>();
        // The resting offset is not zero, so going back to rest can be told apart from being reset
        // to zero.
        image->anchoredPosition = {0.0f, 20.0f};
        button = object->AddComponent<Platform::Button>();
        look = object->AddComponent<ButtonDownOnClick>();
        button->clicked.Add([this] { ++clicks; });
        engine.Frame(STEP);
    }
    Vector2 Centre() const { return image->GetScreenRect().center(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(STEP);
    }
};

TEST_F(PressedLook, AHeldButtonSitsFiveLowerAndRepeatsItsClickOnlyWhenAskedTo) {
    // Both rounds share one button, so the first must leave it at rest for the second to begin
    // properly; only the click count is reset by hand.
    for (const bool repeat : {true, false}) {
        look->multipleTriggersIfHeldDown = repeat;
        clicks = 0;
        const Vector2 at = Centre();
        engine.input().FeedTouchDown(1, at);
        Frames(1);
        EXPECT_EQ(image->anchoredPosition, Vector2(0.0f, 15.0f));
        // One frame of the hold has already run, so this brings it to 1.2 s in all.
        Frames(FramesFor(1.2f) - 1);
        EXPECT_EQ(clicks, repeat ? 4 : 0) << "repeat " << repeat;  // at 1.0, 1.05, 1.1 and 1.15 s
        engine.input().FeedTouchUp(1, at);
        Frames(2);
        EXPECT_EQ(clicks, repeat ? 5 : 1) << "and the ordinary click on release";
        EXPECT_EQ(image->anchoredPosition, Vector2(0.0f, 20.0f));
    }
}

TEST_F(PressedLook, SlidingOffRestsTheButtonAndStopsTheRepeats) {
    look->multipleTriggersIfHeldDown = true;
    engine.input().FeedTouchDown(1, Centre());
    // Half a second is short of the 1.0 s at which the repeats begin, so no click has been made
    // when the finger slides off.
    Frames(FramesFor(0.5f));
    engine.input().FeedTouchMove(1, Centre() + Vector2(400.0f, 0.0f));
    // The touch has now lasted 2.0 s, long past the first repeat, and is still down, so resting
    // the button cannot be the work of a lift.
    Frames(FramesFor(1.5f));
    EXPECT_EQ(image->anchoredPosition, Vector2(0.0f, 20.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(look->isPressed);
}

TEST_F(PressedLook, AButtonHiddenWhilePressedComesBackAtRest) {
    engine.input().FeedTouchDown(1, Centre());
    Frames(1);
    // No frame runs between hiding the button and the checks, so the press must be dropped within
    // the call itself, with the finger still down.
    button->gameObject().SetActive(false);
    EXPECT_FALSE(look->isPressed);
    button->gameObject().SetActive(true);
    EXPECT_EQ(image->anchoredPosition, Vector2(0.0f, 20.0f));
}

}  // namespace

namespace {

// The bands the buttons stand in follow the layout: the device's scale and
// the safe area move them, and every button lies inside one of them.
TEST_F(Hud, TheButtonsBandsFollowTheLayout) {
    struct Case {
        float scale;
        Platform::ScreenInsets insets;
        float bottomBandTop, topBandBottom;  // undo: 14 + 64 points up; menu: 14 + 56 points down
    };
    // The screen is 960 high and y grows upwards. At scale 2 the bands are 2 * 78 = 156 and 960 -
    // 2 * 70 = 820. With insets of 44 at the top and 34 at the bottom they are 34 + 78 = 112 and
    // 960 - 44 - 70 = 846.
    const Case cases[] = {
        {1.0f, {}, 78.0f, 890.0f},
        {2.0f, {}, 156.0f, 820.0f},
        {1.0f, {0.0f, 44.0f, 0.0f, 34.0f}, 112.0f, 846.0f},
    };
    for (const Case& c : cases) {
        engine.input().SetDeviceScale(c.scale);
        engine.input().SetSafeAreaInsets(c.insets);
        // No frame is run after the scale and insets change, so the bands and the rectangles below
        // must follow the new values at once.
        const ButtonBands bands = ui()->Bands();
        EXPECT_FLOAT_EQ(bands.bottomBandTop, c.bottomBandTop) << c.scale;
        EXPECT_FLOAT_EQ(bands.topBandBottom, c.topBandBottom) << c.scale;
        for (const char* name : {"SafeArea/Menu", "SafeArea/Restart", "SafeArea/Undo", "SafeArea/RotateRight",
                                 "SafeArea/RotateLeft", "SafeArea/Freeform"}) {
            // The whole rectangle has to lie in one band, so its top is held against the lower
            // band and its bottom against the upper one, with a little slack for rounding.
            const Platform::ScreenRect rect = Part(name)->GetComponent<Platform::Image>()->GetScreenRect();
            EXPECT_TRUE(rect.max.y <= bands.bottomBandTop + 1e-3f || rect.min.y >= bands.topBandBottom - 1e-3f)
                << name << " at scale " << c.scale;
        }
    }
}

}  // namespace
