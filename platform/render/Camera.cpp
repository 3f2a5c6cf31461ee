/*
 * Finds the main camera and maps between world points and screen pixels. Single points go through
 * tangent arithmetic on the vertical field of view, drawing through GLM matrices; both use the
 * transform's position and rotation but not its scale. Enabling and disabling keep the render
 * lists current, and Main looks there first.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderLists.h"

#include <cmath>

namespace Platform {

void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::Main(const Engine& engine) {
    for (Camera* camera : RenderLists::Of(engine).cameras()) {
        if (!camera->gameObject().IsDestroyed() && camera->gameObject().tag == "MainCamera") return camera;
    }
    // A camera is listed once it is enabled, which for the objects of a scene
    // being made happens after the creation handlers that come before its
    // own; those handlers still find it by a search.
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (camera->enabled() && !camera->gameObject().IsDestroyed() && camera->gameObject().tag == "MainCamera")
            return camera;
    }
    return nullptr;
}

void Camera::OnEnable() { RenderLists::Of(engine()).Add(*this); }
void Camera::OnDisable() { RenderLists::Of(engine()).Remove(*this); }

float Camera::aspect() const {
    const Input& input = engine().input();
    // A screen height of zero yields a ratio of 1 instead of dividing by zero.
    return input.screenHeight() > 0 ? static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight())
                                    : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float depth = local.z;
    // Keeps the divisions below finite for a point level with the camera; the returned z is still
    // the true depth. Behind the camera it is negative and the pixel position comes out mirrored,
    // so check z before using x and y.
    const float safeDepth = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
    const float ndcY = local.y / (safeDepth * tanHalf);
    const float ndcX = local.x / (safeDepth * tanHalf * aspect());
    const Input& input = engine().input();
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(input.screenWidth()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(input.screenHeight()), depth};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Input& input = engine().input();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Pixels become -1 to 1 across the screen: x = 810 of 1080 gives 0.5.
    const float ndcX = screen.x / static_cast<float>(input.screenWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(input.screenHeight()) * 2.0f - 1.0f;
    const Vector3 local{ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z};
    return transform().position() + transform().rotation() * local;
}

glm::mat4 Camera::ViewMatrix() const {
    return glm::inverse(Math::TRS(transform().position(), transform().rotation(), Vector3{1.0f}));
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    // Depth runs from -1 at the near plane to 1 at the far one, the range
    // Frustum::FromViewProjection builds its planes for.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

void Camera::ReportState(nlohmann::json& out) const { out["fieldOfView"] = fieldOfView; }

}  // namespace Platform
