// The stroke lettering, the interface's rectangles and the shape quads the
// renderer cuts shapes out of.

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/render/StrokeFont.h"
#include "platform/render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;

namespace {

struct Extent {
    Vector2 min{1e9f};
    Vector2 max{-1e9f};
};

Extent ExtentOf(const std::vector<Stroke>& strokes) {
    Extent e;
    for (const Stroke& s : strokes) {
        e.min = glm::min(e.min, glm::min(s.a, s.b));
        e.max = glm::max(e.max, glm::max(s.a, s.b));
    }
    return e;
}

}  // namespace

TEST(StrokeFont, CoversWhatTheGameWrites) {
    for (char c : std::string("0123456789/ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz .:-+!?'")) {
        EXPECT_TRUE(StrokeFont::HasGlyph(c)) << c;
        if (c != ' ') {
            EXPECT_FALSE(StrokeFont::Layout(std::string(1, c), 10.0f).empty()) << c;
        }
    }
    EXPECT_FALSE(StrokeFont::HasGlyph('#'));
    // A character without a glyph takes a space's room and draws nothing.
    EXPECT_EQ(StrokeFont::Measure("7#0", 12.0f), StrokeFont::Measure("7 0", 12.0f));
    EXPECT_EQ(StrokeFont::Layout("#", 12.0f).size(), 0u);
}

TEST(StrokeFont, ScalesWithTheCapHeightAndAligns) {
    const float width = StrokeFont::Measure("7/50", 60.0f);
    EXPECT_NEAR(StrokeFont::Measure("7/50", 120.0f), 2.0f * width, 1e-3f);
    struct Case {
        TextAlignment alignment;
        float left;
    };
    for (const Case& c : {Case{TextAlignment::Left, 0.0f}, Case{TextAlignment::Center, -0.5f * width},
                          Case{TextAlignment::Right, -width}}) {
        const Extent e = ExtentOf(StrokeFont::Layout("7/50", 60.0f, c.alignment));
        EXPECT_NEAR(e.min.x, c.left, 1.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(e.max.x, c.left + width, 1.0f) << static_cast<int>(c.alignment);
        // Capitals sit on the baseline and reach the cap height; '/' reaches a little past both.
        EXPECT_NEAR(e.min.y, -2.0f, 0.1f);
        EXPECT_NEAR(e.max.y, 62.0f, 0.1f);
    }
}

TEST(UserInterface, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
    Engine engine;
    engine.input().SetScreenSize(540, 960);  // half the reference size: scale 0.5
    GameObject* root = engine.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    auto* image = engine.CreateObject("Panel", &root->transform())->AddComponent<Image>();
    struct Case {
        Vector2 anchor;
        Vector2 pivot;
        Vector2 offset;
        ScreenRect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {{245, 455}, {295, 505}}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {20, -20}, {{10, 900}, {60, 950}}},
        {{1.0f, 0.0f}, {1.0f, 0.0f}, {0, 0}, {{490, 0}, {540, 50}}},
    };
    for (const Case& c : cases) {
        image->anchorMin = image->anchorMax = c.anchor;
        image->pivot = c.pivot;
        image->anchoredPosition = c.offset;
        image->sizeDelta = {100, 100};
        const ScreenRect r = image->GetScreenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
    }
    // Stretching anchors span the parent.
    image->anchorMin = {0, 0};
    image->anchorMax = {1, 1};
    image->sizeDelta = {0, 0};
    image->anchoredPosition = {0, 0};
    const ScreenRect full = image->GetScreenRect();
    EXPECT_EQ(full.size(), Vector2(540, 960));
}

TEST(UserInterface, TextIsPlacedInItsRectangleAtTheScaledSize) {
    Engine engine;
    engine.input().SetScreenSize(1080, 1920);
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* text = engine.CreateObject("Counter", &root->transform())->AddComponent<Text>();
    text->text = "7/50";
    text->fontSize = 80.0f;
    text->sizeDelta = {600, 200};
    float radius = 0.0f;
    const Extent e = ExtentOf(text->ScreenStrokes(radius));
    EXPECT_NEAR(radius, StrokeFont::StrokeRadius(80.0f), 1e-4f);
    EXPECT_NEAR(0.5f * (e.min.x + e.max.x), 540.0f, 1.0f);  // centred
    EXPECT_NEAR(e.min.y, 960.0f - 40.0f - 80.0f / 30.0f, 0.5f);
    EXPECT_LE(e.max.x - e.min.x, 600.0f);
}

TEST(ShapeGeometry, ARibbonHasAQuadPerSegmentTurnedToTheEye) {
    ShapeGeometry g;
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    g.AddRibbon(points, {0.2f, 0.2f, 0.2f}, {Color(1), Color(1), Color(1)}, {1, 0, -10}, false);
    ASSERT_EQ(g.quadCount(), 2u);
    for (const ShapeVertex& v : g.vertices()) {
        EXPECT_NEAR(std::fabs(v.position.y), 0.1f, 1e-5f);  // widened across the eye's line of sight
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    }
    g.Clear();
    g.AddRibbon(points, {0.2f, 0.2f, 0.2f}, {Color(1), Color(1), Color(1)}, {1, 0, -10}, true);
    EXPECT_EQ(g.quadCount(), 3u);
    g.Clear();
    g.AddRibbon({{0, 0, 0}}, {0.2f}, {Color(1)}, {0, 0, -1}, false);
    EXPECT_EQ(g.quadCount(), 0u);
}

TEST(ShapeGeometry, AStrokeQuadHoldsItsCapsuleWithRoomForTheEdge) {
    ShapeGeometry g;
    g.AddStroke2D({10, 10}, {30, 10}, 3.0f, Color(1));
    ASSERT_EQ(g.quadCount(), 1u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const ShapeVertex& v : g.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.shape.x, static_cast<float>(static_cast<int>(ShapeKind::Stroke)));
        EXPECT_EQ(v.shape.y, 10.0f);  // half the length
        EXPECT_EQ(v.shape.z, 3.0f);   // the radius
    }
    EXPECT_NEAR(minX, 10.0f - 3.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(maxX, 30.0f + 3.0f + 1.0f, 1e-4f);
    EXPECT_NEAR(maxY - minY, 8.0f, 1e-4f);
}
