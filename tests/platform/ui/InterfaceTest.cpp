// The interface layer: touches claimed by buttons and left out of the
// level's touch list, the events a button hears, events bound in scene data,
// fonts baked from a real font file, text and picture layout.

#include "platform/core/Engine.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>

using namespace Platform;

namespace {

TEST(TouchClaims, AClaimedTouchLeavesTheGamesListAndPrimaryPointer) {
    Input input;
    input.FeedTouchDown(1, {100, 100});
    input.FeedTouchDown(2, {300, 500});
    input.BeginFrame();
    input.ClaimTouch(1);
    EXPECT_EQ(input.rawTouchCount(), 2);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.mousePosition(), Vector2(300, 500));  // the oldest unclaimed finger
    EXPECT_TRUE(input.GetMouseButtonDown());

    input.FeedTouchUp(2, {300, 500});
    // Two frames are needed: the first still lists finger 2 as a touch that has just ended, and
    // the second drops it. Checking after one frame would find it in the count.
    input.BeginFrame();
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton());  // the claimed finger still down is no pointer
    // The claim was made once, two frames ago, and holds without being renewed.
    EXPECT_TRUE(input.IsClaimed(1));

    // The claim ends with the touch: the same finger id down again is the game's.
    input.FeedTouchUp(1, {100, 100});
    input.BeginFrame();
    input.BeginFrame();
    input.FeedTouchDown(1, {120, 100});
    input.BeginFrame();
    EXPECT_FALSE(input.IsClaimed(1));
    EXPECT_EQ(input.touchCount(), 1);
}

// A fresh engine for each test, with one canvas and one button whose events are written into
// `heard` as words in the order they fire. A test can so check both which events came and their
// order with one string comparison.
struct Pressable : ::testing::Test {
    Engine engine;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    std::string heard;

    void SetUp() override {
        // No device scale is set, so with a constant point size these tests take one point as one
        // pixel: the button at {100, 100} covers 100 to 160 both ways, and touches are fed in
        // those same numbers.
        engine.input().SetScreenSize(540, 960);
        GameObject* root = engine.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPointSize;
        // The empty name leaves this button's words bare ("down "), so a second button needs a
        // prefix to be told apart.
        button = MakeButton(*root, {100, 100}, "");
    }

    // A 60-point square button with its lower-left corner at `at`.
    Button* MakeButton(GameObject& parent, Vector2 at, std::string name) {
        GameObject* object = engine.CreateObject("Button", &parent.transform());
        auto* image = object->AddComponent<Image>();
        // With both anchors and the pivot at the parent's lower-left corner, anchoredPosition is
        // the square's own lower-left corner and sizeDelta is its whole size.
        image->anchorMin = image->anchorMax = image->pivot = {0, 0};
        image->anchoredPosition = at;
        image->sizeDelta = {60, 60};
        auto* b = object->AddComponent<Button>();
        // The name is captured by value, as the parameter is gone by the time an event fires.
        b->pointerDown.Add([this, name] { heard += name + "down "; });
        b->pointerUp.Add([this, name] { heard += name + "up "; });
        b->pointerEnter.Add([this, name] { heard += name + "enter "; });
        b->pointerExit.Add([this, name] { heard += name + "exit "; });
        b->clicked.Add([this, name] { heard += name + "click "; });
        return b;
    }

    void Frame() { engine.Frame(1.0f / 60.0f); }
};

// Plays each script one touch event per frame on the same button and compares all the words heard.
// The finger that goes down decides everything: the button follows it off and back, and a finger
// that began elsewhere stays unheard even when it lifts over the button.
TEST_F(Pressable, AButtonHearsWhatTheFingerThatWentDownOnItDoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vector2>> script;  // d(own) m(ove) u(p) c(ancel), one per frame
        const char* heard;
    };
    const Vector2 in{130, 130};
    const Vector2 out{300, 300};
    // In "slide off and back" the move to 300 gives exit, the move back to 130 gives enter, and
    // the lift inside gives up, click, exit. Lifted outside, there is no click and no second exit,
    // as the exit was already sent. A cancel over the button gives up and exit but no click.
    const Case cases[] = {
        {"tap", {{'d', in}, {'u', in}}, "down up click exit "},
        {"slide off and lift", {{'d', in}, {'m', out}, {'u', out}}, "down exit up "},
        {"slide off and back", {{'d', in}, {'m', out}, {'m', in}, {'u', in}}, "down exit enter up click exit "},
        {"cancelled", {{'d', in}, {'c', in}}, "down up exit "},
        {"down beside it", {{'d', out}, {'m', in}, {'u', in}}, ""},
    };
    for (const Case& c : cases) {
        heard.clear();
        for (const auto& [kind, p] : c.script) {
            if (kind == 'd') engine.input().FeedTouchDown(7, p);
            if (kind == 'm') engine.input().FeedTouchMove(7, p);
            if (kind == 'u') engine.input().FeedTouchUp(7, p);
            if (kind == 'c') engine.input().FeedTouchCancel(7);
            Frame();
            // Whatever the finger does, the game sees it only if it began beside the button.
            const bool beside = c.script.front().second == out;
            // The count for a finger that began beside the button stays 1 even in the frame of its
            // lift, because an ended touch is still listed for that frame.
            EXPECT_EQ(engine.input().touchCount(), beside ? 1 : 0) << c.name;
        }
        // One more frame lets the ended touch leave the list before the next case puts finger 7
        // down again, and would show up any word sent late.
        Frame();
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;
    }
}

// First two buttons compete for one point, then both are hidden and a new finger at the same point
// must fall through to the game.
TEST_F(Pressable, HiddenOrOverlappedButtonsTakeNoTouch) {
    GameObject* top = engine.CreateObject("Top");
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 5;
    topCanvas->scaleMode = CanvasScaleMode::ConstantPointSize;
    // This one covers 110 to 170 and the fixture's covers 100 to 160, so {135, 135} lies in both.
    Button* over = MakeButton(*top, {110, 110}, "top-");
    // Asked before a frame has run: the lookup works from the canvases as they stand now.
    EXPECT_EQ(engine.ui().router().ButtonAt({135, 135}), over);
    engine.input().FeedTouchDown(1, {135, 135});  // both cover it: the higher canvas wins
    Frame();
    EXPECT_EQ(heard, "top-down ");

    heard.clear();
    // Finger 1 is never lifted, and hiding the button beneath it gives its touch back to nobody.
    // The count of one at the end is therefore finger 2 alone, and the empty string shows that
    // hiding sent no exit either.
    top->SetActive(false);
    button->gameObject().SetActive(false);
    engine.input().FeedTouchDown(2, {135, 135});
    Frame();
    EXPECT_EQ(heard, "");
    EXPECT_EQ(engine.input().touchCount(), 1);  // the game's, as nothing took it
}

// A claim outlives the button's visibility. Were it dropped on hiding, the move to {400, 400}
// would reach the game as a swipe without a beginning.
TEST_F(Pressable, AButtonHiddenUnderTheFingerKeepsTheTouchButHearsNoMore) {
    engine.input().FeedTouchDown(1, {130, 130});
    Frame();
    button->gameObject().SetActive(false);
    engine.input().FeedTouchMove(1, {400, 400});
    Frame();
    engine.input().FeedTouchUp(1, {400, 400});
    Frame();
    EXPECT_EQ(heard, "down ");
    EXPECT_EQ(engine.input().touchCount(), 0);  // a swipe the level never saw begin stays out
}

// A component for scene data to call, counting its calls. The text given in DescribeOperations is
// the part after the dot in a binding such as "Counter.Poke"; the part before it is the name used
// in Register.
struct Counter : Component {
    int pokes = 0;
    void Poke() { ++pokes; }
    static void DescribeOperations(OperationList<Counter>& o) { o.Add("Poke", &Counter::Poke); }
};

// Pastes the binding into the button's onClick list, so it must be a complete JSON object, and
// builds the scene in the given engine. Returns an empty string on success, otherwise the fault's
// text, whether parsing or building failed.
std::string BuildButtonScene(Engine& engine, const std::string& binding) {
    const std::string text = R"({"objects": [
        {"name": "Panel", "components": [{"type": "Canvas"}, {"type": "Counter"}], "children": [
          {"name": "Poke", "components": [
            {"type": "Image", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]}},
            {"type": "Button", "fields": {"onClick": [)" +
                             binding + R"(]}}]}]}]})";
    nlohmann::json doc;
    if (const Fault fault = SceneFile::Parse(text, "panel.json", doc)) return fault.Text();
    std::vector<GameObject*> roots;
    return SceneFile::Build(engine, doc, "panel.json", nullptr, roots);
}

// Runs one good binding through a real tap, then checks that each bad one is refused while the
// scene is built, with the place in the file and the cause in the message.
TEST(EventBindings, SceneDataCallsAnOperationOnClickAndFaultsAreNamed) {
    Engine engine;
    engine.registry().Register<Counter>("Counter");
    ASSERT_EQ(BuildButtonScene(engine, R"({"target": "Panel", "operation": "Counter.Poke"})"), "");
    // The canvas keeps its default scale, a half at the default screen size as in the drawing test
    // below. The 200-point picture so covers 100 pixels, and {50, 50} is its middle.
    engine.input().FeedTouchDown(1, {50, 50});
    engine.Frame(0.016f);
    // The operation runs on the click, which comes with the lift and not with the press.
    engine.input().FeedTouchUp(1, {50, 50});
    engine.Frame(0.016f);
    EXPECT_EQ(engine.FindObjectOfType<Counter>()->pokes, 1);

    // Each binding breaks one rule. The third names an object that exists but holds only an Image
    // and a Button; the fourth has no dot to split component from operation.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"target": "Panel", "operation": "Counter.Kick"})", "'Counter' has no operation 'Kick'"},
        {R"({"target": "Panel", "operation": "Ghost.Poke"})", "unknown component type 'Ghost'"},
        {R"({"target": "Panel/Poke", "operation": "Counter.Poke"})", "object 'Panel/Poke' has no 'Counter'"},
        {R"({"target": "Panel", "operation": "Poke"})", "is not written as Component.Operation"},
        {R"({"target": "Nowhere", "operation": "Counter.Poke"})", "Nowhere"},
        {R"({"operation": "Counter.Poke"})", "needs \"target\" and \"operation\""},
    };
    for (const auto& [binding, expected] : faults) {
        // A new engine for each binding, so that nothing left by an earlier build can be found as
        // a target.
        Engine other;
        other.registry().Register<Counter>("Counter");
        const std::string err = BuildButtonScene(other, binding);
        // The path counts from zero: the first object (Panel), its first child (Poke), and that
        // child's second component, the Button after the Image.
        EXPECT_NE(err.find("panel.json: /objects/0/children/0/components/1/fields/onClick"), std::string::npos) << err;
        EXPECT_NE(err.find(expected), std::string::npos) << err;
    }
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    // For the two bytes C3 A9, the lead gives the bits 00011 and the follower 101001, together
    // 0xE9. A lead byte with nothing after it and a follower without a lead each become one
    // U+FFFD, and the 'Z' after the bad byte is kept.
    const std::pair<std::string, std::vector<char32_t>> cases[] = {
        {"A7", {U'A', U'7'}}, {"\xC3\xA9", {0xE9}},      {"\xE2\x86\xBB", {0x21BB}}, {"\xF0\x9F\x99\x82", {0x1F642}},
        {"\xC3", {0xFFFD}},   {"\x80Z", {0xFFFD, U'Z'}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DecodeUtf8(text), expected) << text;
}

// Covers the font's life from Define to Get: a found font is handed out again as the same object,
// and a missing one stays null.
TEST(Fonts, BakeOnlyTheirGlyphsOnceAndReportAMissingFileOnce) {
    FontLibrary fonts;
    // The first folder does not exist, so a font found at all shows that the search goes on to the
    // next one.
    fonts.searchPaths = {"/nonexistent", PLENARA_TEST_FONT_DIR};
    std::vector<std::string> reports;
    fonts.report = [&reports](const std::string& m) { reports.push_back(m); };
    fonts.Define("Digits", "DejaVuSans-Bold.ttf", "0123456789H");
    const Font* font = fonts.Get("Digits");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.Get("Digits"), font);
    EXPECT_NE(font->Find(U'7'), nullptr);
    EXPECT_EQ(font->Find(U'A'), nullptr);
    EXPECT_GT(fonts.atlas().height, 0);
    EXPECT_LE(fonts.atlas().height, 128);  // eleven glyphs need little room
    // Widths grow in proportion to the size, so layout may measure at any size.
    EXPECT_NEAR(font->Measure("1970", 80.0f), 2.0f * font->Measure("1970", 40.0f), 1e-3f);
    // 'A' was left out of the glyph list, so it adds no width and the two sevens stand as if side
    // by side.
    EXPECT_EQ(font->Measure("7A7", 40.0f), font->Measure("77", 40.0f));

    fonts.Define("Lost", "no-such-font.ttf", "0");
    EXPECT_EQ(fonts.Get("Lost"), nullptr);
    EXPECT_EQ(fonts.Get("Lost"), nullptr);
    // One report for two failed calls, and none for the nonexistent folder passed over while
    // finding "Digits".
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no-such-font.ttf"), std::string::npos);
    EXPECT_EQ(fonts.Get("Undefined"), nullptr);
}

TEST(InterfaceText, CapitalsTakeTheirSizeAndAlignInTheRectangle) {
    Engine engine;
    engine.input().SetScreenSize(540, 960);
    engine.input().SetDeviceScale(2.0f);
    // Define comes before the search path is set, which works because the file is looked for
    // later, when the font is needed.
    engine.ui().fonts().Define(Text::DEFAULT_FONT, "DejaVuSans-Bold.ttf", "H7");
    engine.ui().fonts().searchPaths = {PLENARA_TEST_FONT_DIR};
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPointSize;
    auto* text = engine.CreateObject("Label", &root->transform())->AddComponent<Text>();
    text->text = "H";
    text->fontSize = 30.0f;  // 60 pixels at this device scale
    text->sizeDelta = {200, 100};
    const ScreenRect rect = text->GetScreenRect();
    const std::vector<GlyphQuad> one = text->ScreenGlyphs();
    ASSERT_EQ(one.size(), 1u);
    // The quad is the capital plus the distance field's padding above and below.
    const float padding = 6.0f * 60.0f / Font::BAKE_CAP_HEIGHT;
    // The font size is the height of a capital, so a 60-pixel H centred in the rectangle reaches
    // 30 pixels either side of its middle. The padding has to be taken off the quad first, scaled
    // from bake size to drawn size.
    EXPECT_NEAR(one[0].min.y + padding, rect.center().y - 30.0f, 1.5f);
    EXPECT_NEAR(one[0].max.y - padding, rect.center().y + 30.0f, 1.5f);
    EXPECT_GT(one[0].uvMax.x, one[0].uvMin.x);
    EXPECT_LE(one[0].uvMax.y, 1.0f);

    text->text = "H7#";  // '#' is not baked: it draws nothing and takes no room
    struct Case {
        TextAlignment alignment;
        float centre;
    };
    // Measured at 60, not at the label's 30, because the rectangle and the quads are in pixels.
    const float width = engine.ui().fonts().Get(Text::DEFAULT_FONT)->Measure("H7", 60.0f);
    for (const Case c :
         {Case{TextAlignment::Left, rect.min.x + width / 2}, Case{TextAlignment::Center, rect.center().x},
          Case{TextAlignment::Right, rect.max.x - width / 2}}) {
        text->alignment = c.alignment;
        const std::vector<GlyphQuad> quads = text->ScreenGlyphs();
        ASSERT_EQ(quads.size(), 2u);
        // The middle between the outer edges of the first and last quads stands for the text's
        // middle, where equal padding at both ends cancels out. The tolerance leaves room for the
        // blank space beside the letters.
        EXPECT_NEAR((quads.front().min.x + quads.back().max.x) / 2, c.centre, 4.0f);
    }
}

// A label that has already been laid out is changed step by step and compared with a new label
// given the same settings, so letters left over from an earlier layout would show as a difference.
TEST(InterfaceText, KeptLettersFollowEveryChangeOfSizeAndPlace) {
    Engine engine;
    engine.input().SetScreenSize(540, 960);
    engine.ui().fonts().Define(Text::DEFAULT_FONT, "DejaVuSans-Bold.ttf", "H7");
    engine.ui().fonts().searchPaths = {PLENARA_TEST_FONT_DIR};
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto make = [&] {
        auto* t = engine.CreateObject("Label", &root->transform())->AddComponent<Text>();
        t->text = "H7";
        t->sizeDelta = {200, 100};
        return t;
    };
    Text* kept = make();
    ASSERT_EQ(kept->ScreenGlyphs().size(), 2u);  // laid out once, then changed below
    // Compares exactly, with no tolerance, as two labels with equal settings should go through the
    // same arithmetic. uvMin is included so that swapped letters count as a change.
    auto same = [](const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].min != b[i].min || a[i].max != b[i].max || a[i].uvMin != b[i].uvMin) return false;
        }
        return true;
    };
    // The changes pile up in this order, and each must alter the letters given those before it.
    const std::vector<std::function<void(Text&)>> changes = {
        [](Text& t) { t.fontSize = 20.0f; },
        [](Text& t) { t.alignment = TextAlignment::Left; },
        // Left-aligned, so the wider rectangle moves the letters.
        [](Text& t) {
            t.sizeDelta = {300, 80};
        },
        [](Text& t) {
            t.anchoredPosition = {40, -30};
        },
        [](Text& t) { t.text = "7H"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::vector<GlyphQuad> before = kept->ScreenGlyphs();
        changes[i](*kept);
        Text* fresh = make();
        // Replays all changes so far: at i = 2 the new label gets size 20, left alignment and the
        // 300 by 80 rectangle, just as the kept one has.
        for (std::size_t j = 0; j <= i; ++j) changes[j](*fresh);
        EXPECT_TRUE(same(kept->ScreenGlyphs(), fresh->ScreenGlyphs())) << "change " << i;
        // Without this a change that moves nothing would pass the check above even with old
        // letters.
        EXPECT_FALSE(same(kept->ScreenGlyphs(), before)) << "change " << i;
    }
}

TEST(InterfaceDrawing, ShowsOnlyActiveElementsOfEnabledCanvasesAndCutsPicturesIntoStrokes) {
    Engine engine;
    Icon cross;
    // A stroke of two points is one segment and a stroke of three is two, so the picture comes to
    // three segments and a disc.
    cross.strokes.push_back({{{-1, -1}, {1, 1}}, 0.2f});
    cross.strokes.push_back({{{-1, 1}, {0, 0}, {1, -1}}, 0.2f});
    cross.discs.push_back({{0, 0}, 0.5f});
    engine.ui().icons().Add("Cross", cross);
    GameObject* root = engine.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* panel = engine.CreateObject("Panel", &root->transform())->AddComponent<Image>();
    auto* picture = engine.CreateObject("Picture", &panel->transform())->AddComponent<Image>();
    picture->sprite = "Cross";
    ShapeGeometry g;
    EXPECT_EQ(engine.ui().BuildGeometry(g), 5u);  // the panel, one disc, three stroke segments
    // The first vertex belongs to the panel, as a parent is drawn before its children; shape.x
    // holds the kind of shape as a float.
    EXPECT_EQ(g.vertices().front().shape.x, static_cast<float>(static_cast<int>(ShapeKind::RoundedRect)));
    // A picture name that was never added draws nothing, which leaves only the panel.
    picture->sprite = "Unknown";
    g.Clear();
    EXPECT_EQ(engine.ui().BuildGeometry(g), 1u);
    panel->gameObject().SetActive(false);
    g.Clear();
    EXPECT_EQ(engine.ui().BuildGeometry(g), 0u);
    panel->gameObject().SetActive(true);
    canvas->SetEnabled(false);
    g.Clear();
    EXPECT_EQ(engine.ui().BuildGeometry(g), 0u);
    canvas->SetEnabled(true);

    // Drawn where hit tests look: an element under a plain object is placed by the element above that.
    picture->gameObject().SetActive(false);
    // Puts the panel's lower-left corner at the screen's origin, so its upper-right corner can be
    // told from its size alone.
    panel->anchorMin = panel->anchorMax = {0.0f, 0.0f};
    panel->pivot = {0.0f, 0.0f};
    GameObject* group = engine.CreateObject("Group", &panel->transform());
    auto* chip = engine.CreateObject("Chip", &group->transform())->AddComponent<Image>();
    // Anchored to the upper-right corner of whatever places it. Group has no element of its own,
    // so that must be the panel.
    chip->anchorMin = chip->anchorMax = {1.0f, 1.0f};
    chip->sizeDelta = {10.0f, 10.0f};
    g.Clear();
    ASSERT_EQ(engine.ui().BuildGeometry(g), 2u);
    Vector2 drawn{0.0f};
    // Each shape has four vertices here: 0 to 3 are the panel's and 4 to 7 the chip's. A quarter
    // of each corner adds up to the chip's centre.
    for (std::size_t i = 4; i < 8; ++i) drawn += Vector2(g.vertices()[i].position) * 0.25f;
    EXPECT_EQ(chip->GetScreenRect().center(), Vector2(50.0f, 50.0f));  // the panel's corner at half scale
    EXPECT_EQ(drawn, chip->GetScreenRect().center());
}

}  // namespace
