#pragma once
// A line drawn through points as a flat ribbon that always faces the camera.
// Points are in world space, or in the object's space when useWorldSpace is
// off. The width runs from startWidth at the first point to endWidth at the
// last, in world units; the colour is the material's "_Color" times the
// vertex colours from startColor to endColor.

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Platform {

class LineRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<LineRenderer>& f);

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows with copies of the last point, or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { points_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return points_; }
    void SetWidth(float width) { startWidth = endWidth = width; }

    // The points as the world sees them.
    std::vector<Vector3> WorldPositions() const;
    float WidthAt(float fraction) const { return startWidth + (endWidth - startWidth) * Math::Clamp01(fraction); }

    void ReportState(nlohmann::json& out) const override;

private:
    std::vector<Vector3> points_;
};

}  // namespace Platform
