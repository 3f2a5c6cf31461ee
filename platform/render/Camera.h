#pragma once
// A perspective camera on a scene object: it looks along the object's forward
// axis with its up, and converts between world points and screen pixels
// (origin bottom-left, y up, as touches are). The renderer draws through it.

#include "platform/core/ComponentRegistry.h"
#include "platform/math/Math.h"

namespace Platform {

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static void DescribeFields(FieldList<Camera>& f);

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main(const Engine& engine);

    float aspect() const;
    // x, y in pixels; z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: a pixel position at a distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // Left-handed view and projection, for the renderer; the projection for
    // the width-to-height ratio of the picture drawn (aspect() for the screen).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspectRatio) const;

    void ReportState(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
