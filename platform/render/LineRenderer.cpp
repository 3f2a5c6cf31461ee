/*
 * Keeps a line's points and hands them out in world space, either as stored or moved by the
 * object's transform, with bounds checks on access by index.
 */
#include "platform/render/LineRenderer.h"

#include <nlohmann/json.hpp>

namespace Platform {

void LineRenderer::DescribeFields(FieldList<LineRenderer>& f) {
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("loop", &LineRenderer::loop);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
}

// A negative count empties the line. A line that was empty has no last point to copy, so its new
// points start at the origin.
void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    const Vector3 fill = points_.empty() ? Vector3(0.0f) : points_.back();
    points_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // Out-of-range writes are ignored rather than growing the line by surprise.
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<std::size_t>(index)] = position;
}

// An index out of range reads as the origin, so a caller cannot tell it from a point that really
// lies there.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0.0f);
    return points_[static_cast<std::size_t>(index)];
}

// The result is a copy, so changing it leaves the line alone.
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return points_;
    std::vector<Vector3> world;
    world.reserve(points_.size());
    for (const Vector3& p : points_) world.push_back(transform().TransformPoint(p));
    return world;
}

void LineRenderer::ReportState(nlohmann::json& out) const {
    out["positionCount"] = positionCount();
    out["width"] = {startWidth, endWidth};
}

}  // namespace Platform
