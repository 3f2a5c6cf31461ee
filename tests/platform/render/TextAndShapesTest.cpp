// The interface's rectangles and the shape quads the renderer cuts shapes out of.

#include "platform/core/Engine.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;

// Works out by hand where interface rectangles and shape quads should land and compares the
// results. The first test changes one image under a canvas step by step, and each stage builds on
// the screen size, scale mode and anchors left by the one before. The two geometry tests need no
// engine: they add a ribbon or a stroke to an empty ShapeGeometry and read back its vertices.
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
        // Offsets and sizes are scaled, anchors are fractions of the parent, and y grows upwards.
        // In the second case the anchor is (0, 960) and the offset (20, -20) becomes (10, -10),
        // which puts the pivot at (10, 950). As the pivot is the top left corner, the 50 pixel
        // square spans 10 to 60 across and 900 to 950 up.
        const ScreenRect r = image->GetScreenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
    }
    // Stretching anchors span the parent.
    image->anchorMin = {0, 0};
    image->anchorMax = {1, 1};
    // With the anchors apart, the size is added to the span between them, so zero means exactly as
    // large as the parent.
    image->sizeDelta = {0, 0};
    image->anchoredPosition = {0, 0};
    const ScreenRect full = image->GetScreenRect();
    EXPECT_EQ(full.size(), Vector2(540, 960));

    // In points the canvas scales by the device, and a safe-area element
    // anchors inside the insets, not the screen.
    engine.input().SetScreenSize(1170, 2532);
    engine.input().SetDeviceScale(3.0f);
    // The second value is the top inset: it is taken off the height in the check below. Insets are
    // in pixels and are not multiplied by the device scale, unlike the offset of 10, which becomes
    // 30.
    engine.input().SetSafeAreaInsets({0.0f, 141.0f, 0.0f, 102.0f});
    canvas->scaleMode = CanvasScaleMode::ConstantPointSize;
    EXPECT_EQ(canvas->ScaleFactor(), 3.0f);
    image->fitSafeArea = true;
    image->anchorMin = image->anchorMax = image->pivot = {0.0f, 1.0f};
    image->anchoredPosition = {10, -10};
    image->sizeDelta = {56, 56};
    const ScreenRect button = image->GetScreenRect();
    EXPECT_NEAR(button.min.x, 30.0f, 1e-3f);
    EXPECT_NEAR(button.max.y, 2532.0f - 141.0f - 30.0f, 1e-3f);
    EXPECT_NEAR(button.size().x, 168.0f, 1e-3f);
    // Insets wider than the screen leave an empty safe area, never an inverted one.
    engine.input().SetSafeAreaInsets({900.0f, 0.0f, 900.0f, 0.0f});
    // Left and right insets of 900 add up to 1800 on a screen 1170 wide, so the far edge has to be
    // held at the near one.
    EXPECT_EQ(engine.input().safeAreaMax().x - engine.input().safeAreaMin().x, 0.0f);
}

TEST(ShapeGeometry, ARibbonHasAQuadPerSegmentTurnedToTheEye) {
    ShapeGeometry g;
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The eye lies in the plane y = 0 and the ribbon runs along x, so the direction across both is
    // y alone. A width of 0.2 then puts the vertices at y = 0.1 and -0.1.
    g.AddRibbon(points, {0.2f, 0.2f, 0.2f}, {Color(1), Color(1), Color(1)}, {1, 0, -10}, false);
    ASSERT_EQ(g.quadCount(), 2u);
    for (const ShapeVertex& v : g.vertices()) {
        EXPECT_NEAR(std::fabs(v.position.y), 0.1f, 1e-5f);  // widened across the eye's line of sight
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    }
    g.Clear();
    // The last argument closes the ribbon: a third quad joins the last point to the first.
    g.AddRibbon(points, {0.2f, 0.2f, 0.2f}, {Color(1), Color(1), Color(1)}, {1, 0, -10}, true);
    EXPECT_EQ(g.quadCount(), 3u);
    g.Clear();
    // A single point makes no segment, so nothing is added.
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
        // The kind, half length and radius are repeated on all the vertices, so they stay constant
        // across the quad when interpolated.
        EXPECT_EQ(v.shape.x, static_cast<float>(static_cast<int>(ShapeKind::Stroke)));
        EXPECT_EQ(v.shape.y, 10.0f);  // half the length
        EXPECT_EQ(v.shape.z, 3.0f);   // the radius
    }
    // Beyond the rounded end of radius 3 there is one more unit of room for the soft edge, so x
    // runs from 6 to 34 and the height is 2 * (3 + 1) = 8.
    EXPECT_NEAR(minX, 10.0f - 3.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(maxX, 30.0f + 3.0f + 1.0f, 1e-4f);
    EXPECT_NEAR(maxY - minY, 8.0f, 1e-4f);
}
