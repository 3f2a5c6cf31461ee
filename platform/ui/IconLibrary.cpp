/*
 * Computes arc points for pictures made by code, and looks pictures up by name.
 */
#include "platform/ui/IconLibrary.h"

#include <cmath>

namespace Platform {

// Gives one point more than there are segments, both ends included: 0 to 90 degrees in 2 segments
// yields 0, 45 and 90. Counts below 1 are raised to 1, which also avoids dividing by zero.
std::vector<Vector2> Icon::Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, int segments) {
    std::vector<Vector2> points;
    const int n = std::max(1, segments);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * t);
        points.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return points;
}

const Icon* IconLibrary::Find(const std::string& name) const {
    auto it = icons_.find(name);
    return it == icons_.end() ? nullptr : &it->second;
}

std::vector<std::string> IconLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, icon] : icons_) names.push_back(name);
    return names;
}

}  // namespace Platform
