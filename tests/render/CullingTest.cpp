// What the camera cannot see is not drawn: meshes behind it or beside its
// view, the static level's chunks out of view, and blocks so far away that
// they have faded into the sky; what it can see, even in part, is.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;
using Platform::Gles::FrameCapture;
using Platform::Gles::RgbaImage;

namespace {

constexpr int SIZE = 120;
const Color RED{1.0f, 0.0f, 0.0f, 1.0f};

struct Scene {
    Engine engine;
    std::shared_ptr<Mesh> cube = [] {
        MeshBuilder b;
        b.AddBox(Vector3(0), Vector3(2));
        return b.Build();
    }();

    // A camera at the origin looking along +z; with this angle of view it
    // sees tan(30 degrees) of the distance to either side.
    Scene() {
        engine.input().SetScreenSize(SIZE, SIZE);
        GameObject* eye = engine.CreateObject("Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->fieldOfView = 60.0f;
    }
    MeshRenderer* Cube(const Vector3& at, std::shared_ptr<Material> material, bool isStatic = false) {
        auto* r = engine.CreateObject("Cube")->AddComponent<MeshRenderer>();
        r->transform().SetPosition(at);
        r->SetMesh(cube);
        r->SetSharedMaterial(std::move(material));
        r->SetStatic(isStatic);
        return r;
    }
};

std::shared_ptr<Material> Red() {
    auto m = std::make_shared<Material>("Unlit", "Red");
    m->SetColor(RED);
    return m;
}

// A block material that has faded wholly into the sky 8 units away.
std::shared_ptr<Material> FadingBlock() {
    auto m = std::make_shared<Material>("Block", "Far");
    m->SetFloat("_DistanceFallofStart", 5.0f);
    m->SetFloat("_DistanceFallofEnd", 8.0f);
    return m;
}

bool IsRed(const RgbaImage& image, int x, int yFromTop) {
    const std::uint8_t* p = image.At(x, yFromTop);
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

struct Culling : ::testing::Test {
    std::unique_ptr<FrameCapture> capture;

    void SetUp() override {
        std::string error;
        capture = FrameCapture::Create(SIZE, SIZE, error);
        if (!capture) GTEST_SKIP() << "No OpenGL ES through EGL on this machine (" << error << ")";
    }
    RgbaImage Shot(Scene& scene) {
        capture->Render(scene.engine);
        RgbaImage image;
        capture->Read(image);
        return image;
    }
    const Gles::RenderStats& stats() const { return capture->renderer().stats(); }
};

}  // namespace

TEST_F(Culling, DrawsWhatTheCameraSeesAndSkipsTheRest) {
    const float edge = 10.0f * std::tan(glm::radians(30.0f));
    struct Case {
        const char* name;
        Vector3 at;
        bool fading;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, false, true},
        {"behind the camera", {0, 0, -10}, false, false},
        {"far off to the left", {-30, 0, 10}, false, false},
        {"below the view", {0, -30, 10}, false, false},
        {"across the right edge", {edge, 0, 10}, false, true},
        {"a block within its fade", {0, 0, 7}, true, true},
        {"a block past its fade into the sky", {0, 0, 20}, true, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.Cube(c.at, c.fading ? FadingBlock() : Red());
        Shot(scene);
        EXPECT_EQ(stats().culled, c.drawn ? 0 : 1) << c.name;
        EXPECT_EQ(stats().triangles, c.drawn ? 12 : 0) << c.name;
    }
}

TEST_F(Culling, WhatIsSeenInPartIsDrawnWhereItShows) {
    Scene scene;
    scene.Cube({10.0f * std::tan(glm::radians(30.0f)), 0, 10}, Red());
    scene.Cube({0, 0, -10}, Red());
    const RgbaImage image = Shot(scene);
    EXPECT_TRUE(IsRed(image, SIZE - 2, SIZE / 2)) << "the cube across the right edge";
    EXPECT_FALSE(IsRed(image, SIZE / 2, SIZE / 2)) << "nothing ahead";
    EXPECT_EQ(stats().culled, 1);
}

TEST_F(Culling, TheStaticLevelDrawsOnlyItsChunksInView) {
    Scene scene;
    // A static row of blocks below and right of the eye, one in each chunk
    // from well behind the camera to well ahead, none cut by a chunk border.
    const auto red = Red();
    int blocks = 0;
    for (int k = -10; k <= 10; ++k, ++blocks) scene.Cube({2.5f, -2.0f, 2.5f + 4.0f * static_cast<float>(k)}, red, true);
    const RgbaImage image = Shot(scene);
    EXPECT_EQ(stats().staticRenderers, blocks);
    EXPECT_GT(stats().culled, 0) << "the chunks behind the camera";
    EXPECT_GT(stats().triangles, 0);
    EXPECT_LT(stats().triangles, blocks * 12);
    EXPECT_TRUE(IsRed(image, 85, 80)) << "the block 10.5 ahead";
}

#endif
