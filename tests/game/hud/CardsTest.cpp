// The one-time cards a level brings: each shows once the level has dropped
// in, one after another, is put away by a tap or by a step made with a key
// once it has shown for a moment, and never shows again once put away. A
// finger that lands on a card is the card's, as a button's is: a tap there
// never steps the creature, and one that comes early is kept until the
// card's time is up.
// The level-one swipe hint is put away by a key step too.

#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/level/LevelCards.h"
#include "game/walk/Character.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plenara;
using Platform::Vector2;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

constexpr int FINGER = 2;
constexpr int CARDS_SCENE = 3;

int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / LevelScene::STEP)); }

struct Cards : ::testing::Test {
    LevelScene scene{FixtureLevel("cards.level"), CARDS_SCENE};
    Platform::Engine& engine = scene.engine;

    void SetUp() override { ASSERT_EQ(scene.error, ""); }

    UI* ui() { return engine.FindObjectOfType<UI>(); }
    Game* game() { return Game::Instance(engine); }
    void Tap(Vector2 at = {270, 600}) {
        engine.input().FeedTouchDown(FINGER, at);
        scene.Frames(1);
        engine.input().FeedTouchUp(FINGER, at);
        scene.Frames(1);
    }
    void Key(Platform::KeyCode key) {
        engine.input().FeedKeyDown(key);
        scene.Frames(1);
        engine.input().FeedKeyUp(key);
        scene.Frames(1);
    }
    int Seen(const char* card) { return engine.preferences().GetInt(LevelCards::SeenKey(card), 0); }
    std::string Sprite() {
        return ui()->card->transform().Find("Picture")->gameObject().GetComponent<Platform::Image>()->sprite;
    }
    std::string Line() {
        return ui()->card->transform().Find("Label")->gameObject().GetComponent<Platform::Text>()->text;
    }
};

TEST_F(Cards, ShowOnceTheLevelHasDroppedInOneAfterAnotherAndNeverAgainOnceATapPutsThemAway) {
    ASSERT_NE(ui()->card, nullptr);
    scene.Frames(FramesFor(2.9f));
    EXPECT_EQ(ui()->cardShown(), "") << "not while the level drops in";
    scene.Frames(FramesFor(0.2f));
    ASSERT_EQ(ui()->cardShown(), "box");
    EXPECT_EQ(Sprite(), LevelCards::Picture("box"));
    EXPECT_EQ(Line(), LevelCards::Find("box")->line);
    scene.Frames(FramesFor(2.3f));
    Tap();
    EXPECT_EQ(ui()->cardShown(), "box") << "a tap within its first 2.5 s";
    EXPECT_EQ(Seen("box"), 0);
    scene.Frames(FramesFor(0.3f));
    Tap();
    EXPECT_EQ(Seen("box"), 1);
    ASSERT_EQ(ui()->cardShown(), "boxgravity") << "the level's next card";
    EXPECT_EQ(Sprite(), LevelCards::Picture("boxgravity"));

    // The same level again, as a restart or a later visit loads it: the
    // card put away stays away, the other still shows.
    ASSERT_EQ(engine.scenes().LoadSceneNow(CARDS_SCENE), "");
    scene.Frames(FramesFor(3.1f));
    EXPECT_EQ(ui()->cardShown(), "boxgravity");
    scene.Frames(FramesFor(2.6f));
    Tap();
    EXPECT_EQ(Seen("boxgravity"), 1);
    EXPECT_EQ(ui()->cardShown(), "");
    ASSERT_EQ(engine.scenes().LoadSceneNow(CARDS_SCENE), "");
    scene.Frames(FramesFor(6.0f));
    EXPECT_EQ(ui()->cardShown(), "");
    EXPECT_FALSE(ui()->card->activeSelf());
}

TEST_F(Cards, AStepMadeWithAKeyPutsACardAwayOnceItHasShownForAMomentAndStillSteps) {
    scene.Frames(FramesFor(3.1f));
    ASSERT_EQ(ui()->cardShown(), "box");
    Key(Platform::KeyCode::UpArrow);
    ASSERT_GE(game()->Settle(), 0);
    EXPECT_EQ(game()->stepsCount(), 1);
    EXPECT_EQ(ui()->cardShown(), "box") << "a key step within its first 2.5 s";
    scene.Frames(FramesFor(2.5f));
    Key(Platform::KeyCode::W);
    EXPECT_EQ(Seen("box"), 1);
    EXPECT_EQ(ui()->cardShown(), "boxgravity");
    ASSERT_GE(game()->Settle(), 0);
    EXPECT_EQ(game()->stepsCount(), 2);
    // A key that makes no step leaves the card.
    scene.Frames(FramesFor(2.6f));
    Key(Platform::KeyCode::Q);
    EXPECT_EQ(ui()->cardShown(), "boxgravity");
}

TEST_F(Cards, ATapOnACardIsTheCardsAndAnEarlyOneIsKeptUntilItsTimeIsUp) {
    scene.Frames(FramesFor(3.2f));
    ASSERT_EQ(ui()->cardShown(), "box");
    const Vector2 at = ui()->card->GetComponent<Platform::Image>()->GetScreenRect().center();
    const Platform::Vector3 before = engine.FindObjectOfType<Character>()->transform().position();
    engine.input().FeedTouchDown(FINGER, at);
    scene.Frames(1);
    EXPECT_EQ(engine.input().touchCount(), 0) << "the card, not the level, has the finger";
    engine.input().FeedTouchUp(FINGER, at);
    scene.Frames(1);
    EXPECT_EQ(ui()->cardShown(), "box") << "tapped within its first 2.5 s, it stays for its time";
    scene.Frames(FramesFor(2.4f));
    EXPECT_EQ(Seen("box"), 1) << "and goes once its time is up, without another tap";
    EXPECT_EQ(ui()->cardShown(), "boxgravity");
    EXPECT_EQ(game()->stepsCount(), 0);
    EXPECT_EQ(engine.FindObjectOfType<Character>()->transform().position(), before);
}

TEST(SwipeHint, AStepMadeWithAKeyPutsItAwayOnceItHasShownForItsTime) {
    LevelScene scene{FixtureLevel("cards.level"), 1};
    ASSERT_EQ(scene.error, "");
    UI* ui = scene.engine.FindObjectOfType<UI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->swipeHint->activeSelf());
    EXPECT_EQ(ui->cardShown(), "") << "the hint shows on level one, and no card over it";
    auto key = [&scene] {
        scene.engine.input().FeedKeyDown(Platform::KeyCode::D);
        scene.Frames(1);
        scene.engine.input().FeedKeyUp(Platform::KeyCode::D);
        scene.Frames(1);
    };
    scene.Frames(FramesFor(1.6f));  // input is the player's from 1.5 s
    key();
    EXPECT_TRUE(ui->swipeHint->activeSelf()) << "a key step within its first 2.5 s";
    scene.Frames(FramesFor(1.0f));
    key();
    EXPECT_FALSE(ui->swipeHint->activeSelf());
}

}  // namespace
