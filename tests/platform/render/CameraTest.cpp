// Picking and drawing read the same camera: a point the renderer's projection
// puts on a pixel is the pixel WorldToScreenPoint gives for it, and the way
// back lands on the point again.

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Camera, TheDrawnProjectionPutsPointsWherePickingSeesThem) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    for (const Case& c : {Case{540, 960, 60.0f}, Case{960, 540, 35.0f}, Case{1080, 2400, 45.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine engine;
        engine.input().SetScreenSize(c.width, c.height);
        GameObject* object = engine.CreateObject("Camera");
        object->transform().SetPositionAndRotation({1.0f, 6.0f, -12.0f}, Math::Euler({25.0f, -20.0f, 0.0f}));
        auto* camera = object->AddComponent<Camera>();
        camera->fieldOfView = c.fieldOfView;
        const glm::mat4 viewProjection = camera->ProjectionMatrix(camera->aspect()) * camera->ViewMatrix();
        for (const Vector3& world : {Vector3{0, 0, 0}, Vector3{3, 1, 2}, Vector3{-2, 4, -1}}) {
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            const float drawnX = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(c.width);
            const float drawnY = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(c.height);
            const Vector3 picked = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(picked.x, drawnX, 1e-2f);
            EXPECT_NEAR(picked.y, drawnY, 1e-2f);
            EXPECT_NEAR(picked.z, clip.w, 1e-3f);  // a left-handed projection's w is the depth
            const Vector3 back = camera->ScreenToWorldPoint(picked);
            EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
        }
    }
}
