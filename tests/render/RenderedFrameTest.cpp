// Frames of a real level rendered without a display and looked at as a
// person would: the sky's colours at the top and bottom, the creature where
// its position projects to, the box where it stands, text that is crisp, no
// black (not-a-number) or empty frame, and a big level drawn in a handful of
// calls. Tolerant to small differences between GL drivers.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/BigLevel.h"
#include "support/LevelFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

using namespace Platform;
using Platform::Gles::FrameCapture;
using Platform::Gles::RgbaImage;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

// Renders level scenes into a small image and checks its pixels or the renderer's counters. The
// fixture loads a level, runs it until it settles and hands out shots; the object tests take one
// shot with the object and one without, then compare the middle of the changed area with the
// projected position. Image rows count from the top while screen points and glyph quads count from
// the bottom, so code that mixes them must flip y. Tests skip themselves where no capture can be
// created.
constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
constexpr int SETTLED_FRAME = 240;  // past the level's opening camera drop
constexpr int TOLERANCE = 6;        // per channel, out of 255

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

// Does no range check of its own, so callers stay inside the image, for instance by asserting
// onScreen first.
Rgb PixelAt(const RgbaImage& image, int x, int yFromTop) {
    const std::uint8_t* p = image.At(x, yFromTop);
    return {p[0], p[1], p[2]};
}

// Adds up the three channels, giving 0 to 765. A difference of 5 in each channel is 15 here, yet
// still Near at a tolerance of 6.
int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Rounds to the nearest step with no gamma conversion: 0.8 becomes 204 and 0.1 becomes 26.
Rgb Expected(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance = TOLERANCE) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct ScreenSpot {
    int x = 0;
    int y = 0;  // from the top, as the image rows go
    bool onScreen = false;
};

// Needs a main camera in the scene. Screen y is flipped to an image row, so y = 0 becomes row 479.
// A point behind the camera can still get x and y within the image, which is why the depth must be
// positive too.
ScreenSpot Project(const Engine& engine, const Vector3& world) {
    const Camera* camera = Camera::Main(engine);
    const Vector3 s = camera->WorldToScreenPoint(world);
    ScreenSpot spot{static_cast<int>(s.x), HEIGHT - 1 - static_cast<int>(s.y), false};
    spot.onScreen = s.z > 0.0f && spot.x >= 0 && spot.x < WIDTH && spot.y >= 0 && spot.y < HEIGHT;
    return spot;
}

// Switches renderers and leaves the object active, so its position and other components are not
// disturbed. Showing turns on all renderers found, including any that were off before.
void Show(GameObject& root, bool visible) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) r->SetEnabled(visible);
}

// The centre is meaningful only when count is above zero; with no difference it stays at (0, 0).
struct Changed {
    int count = 0;
    double cx = 0.0;
    double cy = 0.0;
};

// Where two frames differ, and the middle of that region.
Changed Difference(const RgbaImage& a, const RgbaImage& b) {
    Changed c;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // The threshold, summed over the channels, keeps slight shading differences from
            // pulling the centre away. Both images must have the same size, as only the first
            // one's is used for the loops.
            if (Distance(PixelAt(a, x, y), PixelAt(b, x, y)) > 30) {
                ++c.count;
                c.cx += x;
                c.cy += y;
            }
        }
    }
    // Until here cx and cy are sums: changed pixels at x 10 and 20 add up to 30 and give 15. The
    // check avoids dividing by zero.
    if (c.count > 0) {
        c.cx /= c.count;
        c.cy /= c.count;
    }
    return c;
}

struct RenderedFrame : ::testing::Test {
    // As scene 1 of a build, so the camera stands at a level's distance.
    LevelScene scene{FixtureLevel("pieces.level"), 1};
    // Refers into scene, so it must stay declared after it: members are initialised in the order
    // of declaration.
    Engine& engine = scene.engine;
    // Declared last and so destroyed first, while the engine it rendered still exists.
    std::unique_ptr<FrameCapture> capture;

    void SetUp() override {
        ASSERT_EQ(scene.error, "");
        // The size is set before the frames run, so the camera settles for the same shape of
        // screen that is captured. The skip below also comes before them, which saves the 240
        // frames when nothing can be rendered.
        engine.input().SetScreenSize(WIDTH, HEIGHT);
        std::string error;
        capture = FrameCapture::Create(WIDTH, HEIGHT, error);
        if (!capture) GTEST_SKIP() << "No OpenGL ES through EGL on this machine (" << error << ")";
        scene.Frames(SETTLED_FRAME);
    }

    // Runs no game frame, so two shots in a row differ by what the test changed between them and
    // not by movement.
    RgbaImage Shot() {
        capture->Render(engine);
        RgbaImage image;
        capture->Read(image);
        return image;
    }
};

}  // namespace

TEST_F(RenderedFrame, IsNeitherBlankNorBrokenByNotANumber) {
    const RgbaImage image = Shot();
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);
    std::set<int> colours;
    int black = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb p = PixelAt(image, x, y);
            // Packs the three channels into one number, so the set counts distinct colours.
            colours.insert(p.r << 16 | p.g << 8 | p.b);
            if (p.Sum() == 0) ++black;
            ASSERT_EQ(image.At(x, y)[3], 255) << "see-through pixel at " << x << "," << y;
        }
    }
    EXPECT_GT(colours.size(), 200u);  // a sky gradient and shaded geometry, not one flat colour
    EXPECT_EQ(black, 0);              // nothing in this palette is pure black; NaN shading comes out so
}

TEST_F(RenderedFrame, TheSkyRunsFromItsTopColourToItsBottomColour) {
    // Refers to the material the settings hold now. It is not used again once SetSkybox has
    // replaced that material below.
    const Material& sky = *engine.renderSettings().skybox();
    const RgbaImage image = Shot();
    for (int x : {0, WIDTH / 2, WIDTH - 1}) {
        EXPECT_TRUE(Near(PixelAt(image, x, 0), Expected(sky.GetColor("_Color1")))) << "top, x " << x;
    }
    for (int x : {0, WIDTH - 1}) {
        EXPECT_TRUE(Near(PixelAt(image, x, HEIGHT - 1), Expected(sky.GetColor("_Color3")))) << "bottom, x " << x;
    }
    // The sky is the scene's material: changing it changes the picture.
    auto red = sky.Clone();
    // The change is made on a clone, so only the call to SetSkybox can bring it into the picture.
    // The corner should then be near (204, 26, 26).
    red->SetColor("_Color1", {0.8f, 0.1f, 0.1f, 1.0f});
    engine.renderSettings().SetSkybox(red);
    EXPECT_TRUE(Near(PixelAt(Shot(), 0, 0), Expected(red->GetColor("_Color1"))));
}

TEST_F(RenderedFrame, TheCreatureIsDrawnWhereItsPositionProjects) {
    Plenara::Character* creature = Plenara::Game::Instance(engine)->character();
    // Aims 0.3 along the creature's own up direction, which stays within the body even if it is
    // standing on a wall or ceiling.
    const Vector3 body = creature->transform().position() + creature->transform().up() * 0.3f;
    const ScreenSpot spot = Project(engine, body);
    ASSERT_TRUE(spot.onScreen) << spot.x << "," << spot.y;
    const RgbaImage with = Shot();
    const Rgb there = PixelAt(with, spot.x, spot.y);
    // The darkest channel is tested, so a bright but strongly coloured pixel does not pass as
    // pale.
    EXPECT_GT(std::min({there.r, there.g, there.b}), 120)
        << "a pale creature, got " << there.r << "," << there.g << "," << there.b;

    Show(creature->gameObject(), false);
    const RgbaImage without = Shot();
    // The same pixel must change once the creature is hidden; otherwise the pale colour came from
    // something behind it.
    EXPECT_GT(Distance(there, PixelAt(without, spot.x, spot.y)), 30);
    const Changed changed = Difference(with, without);
    // Stops the test before the centre is read, since it means little for a few pixels and nothing
    // for none.
    ASSERT_GT(changed.count, 100);  // a creature-sized patch, not a stray pixel
    EXPECT_NEAR(changed.cx, spot.x, 12.0);
    EXPECT_NEAR(changed.cy, spot.y, 12.0);
}

TEST_F(RenderedFrame, TheBoxIsDrawnWhereItStands) {
    GameObject* box = engine.Find("Box 1");
    ASSERT_NE(box, nullptr);
    const ScreenSpot spot = Project(engine, box->transform().position() + Vector3(0.0f, 0.3f, 0.0f));
    ASSERT_TRUE(spot.onScreen);
    const RgbaImage with = Shot();
    const Rgb there = PixelAt(with, spot.x, spot.y);
    // Compares red with blue rather than with a fixed colour, so the check does not depend on how
    // brightly the box is lit.
    EXPECT_GT(there.r, there.b + 40) << "an apricot box, got " << there.r << "," << there.g << "," << there.b;
    Show(*box, false);
    const Changed changed = Difference(with, Shot());
    ASSERT_GT(changed.count, 100);
    EXPECT_NEAR(changed.cx, spot.x, 15.0);
    EXPECT_NEAR(changed.cy, spot.y, 15.0);
}

TEST_F(RenderedFrame, InterfaceTextIsCrispOverTheScene) {
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* text = engine.CreateObject("Counter", &root->transform())->AddComponent<Text>();
    text->text = "1970";
    text->fontSize = 160.0f;  // reference pixels: 40 on this quarter-size screen
    // 0.85 of 480 is 408 from the bottom, about row 71 from the top. At a quarter of the reference
    // size the rectangle is 200 by 60 pixels.
    text->anchorMin = text->anchorMax = {0.5f, 0.85f};
    text->sizeDelta = {800.0f, 240.0f};
    const RgbaImage with = Shot();
    const std::vector<GlyphQuad> quads = text->ScreenGlyphs();
    ASSERT_EQ(quads.size(), 4u);
    text->gameObject().SetActive(false);
    const RgbaImage without = Shot();
    // Every changed pixel lies on a letter's quad, and most of the letters'
    // pixels are full white ink rather than the soft edge a blurred bitmap has.
    int ink = 0;
    int edge = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb a = PixelAt(with, x, y);
            // Lower than the 30 used for objects, so that faint edge pixels are counted too and
            // must lie on a quad.
            if (Distance(a, PixelAt(without, x, y)) < 8) continue;
            // Takes the pixel's centre and flips the row, because quads are measured from the
            // bottom: row 0 becomes 479.5.
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(HEIGHT - 1 - y) + 0.5f};
            const bool onQuad = std::any_of(quads.begin(), quads.end(), [&p](const GlyphQuad& q) {
                return p.x >= q.min.x && p.x <= q.max.x && p.y >= q.min.y && p.y <= q.max.y;
            });
            ASSERT_TRUE(onQuad) << x << "," << y;
            // The ink is white, so even the darkest channel must be high. Other changed pixels are
            // a blend with the scene behind and count as edge.
            if (std::min({a.r, a.g, a.b}) > 235) {
                ++ink;
            } else {
                ++edge;
            }
        }
    }
    EXPECT_GT(ink, 400);
    EXPECT_LT(edge, ink);
}

// Checks the renderer's counters instead of pixels: many blocks are merged into one batch, and
// that merge is redone only after something static has moved.
TEST(RenderedLevel, FifteenHundredBlocksAreAHandfulOfDrawsMergedOnce) {
    const TestSupport::TempFolder dir;
    const std::string path = (dir / "1500.level").string();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the level is loaded from it.
    std::ofstream(path) << TestSupport::BigLevelText(1500);
    LevelScene scene{path, 1};
    ASSERT_EQ(scene.error, "");
    std::string error;
    auto capture = FrameCapture::Create(WIDTH, HEIGHT, error);
    if (!capture) GTEST_SKIP() << "No OpenGL ES through EGL on this machine (" << error << ")";
    scene.Frames(2);
    capture->Render(scene.engine);
    const Gles::RenderStats first = capture->renderer().stats();
    EXPECT_EQ(first.staticRenderers, 1) << "the blocks as one structure";
    EXPECT_EQ(first.staticBatches, 1);
    EXPECT_EQ(first.staticRebuilds, 1u);
    EXPECT_LE(first.drawCalls, 12) << "sky, the blocks, the creature's parts, the goal and the effects";

    scene.Frames(1);
    capture->Render(scene.engine);
    // The counter covers a single render: it was 1 for the first and is 0 now, as an ordinary game
    // frame gives no cause to merge again.
    EXPECT_EQ(capture->renderer().stats().staticRebuilds, 0u);
    EXPECT_EQ(capture->renderer().stats().drawCalls, first.drawCalls);

    // Moves the parent and renders with no game frame between, so the renderer itself must notice
    // the move. It costs one rebuild for the whole structure.
    scene.engine.Find("Level")->transform().SetPosition({0.0f, -4.0f, 0.0f});
    capture->Render(scene.engine);
    EXPECT_EQ(capture->renderer().stats().staticRebuilds, 1u);
    std::filesystem::remove(path);
}

#else

#include <gtest/gtest.h>

// Keeps the suite visible as skipped in a build without frame capture, rather than silently
// absent. It can share the fixture's name only because the two are never compiled together.
TEST(RenderedFrame, NeedsARendererBuild) {
    GTEST_SKIP() << "This build has no renderer: install EGL and libpng (scripts/install-deps.sh) and configure again";
}

#endif
