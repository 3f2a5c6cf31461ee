/*
 * Builds the camera's frame from the creature's rotation, and turns a swipe into a step along the
 * face. Both are pure calculations that keep nothing between calls. The step side takes its ideal
 * diagonals from SwipeScreenDiagonal and reaches the camera through the projection passed in.
 */
#include "game/level/SteadyView.h"

#include <array>
#include <cmath>

namespace Plenara::SteadyView {

using Platform::Quaternion;
using Platform::Vector3;
namespace Math = Platform::Math;

Quaternion Frame(const Quaternion& creature) {
    const Vector3 up = creature * Math::Up;
    // The cross product vanishes at both ends of the tilt. Returning here avoids dividing by a
    // zero tilt below and asking for a half turn whose axis is undefined.
    if (glm::length(glm::cross(up, Math::Up)) < 1e-5f) return creature;  // upright or upside down: its own
    const float tilt = Math::Angle(Math::Up, up);                        // 0 upright .. 180 upside down
    // Up to a side wall the view keeps the world's up; past it the view's up
    // follows on to the creature's, smoothly, arriving with it.
    const float past = Math::Clamp01((tilt - 90.0f) / 90.0f);
    const float viewTilt = 180.0f * past * past * (3.0f - 2.0f * past);
    const Quaternion upright = Math::FromToRotation(up, Math::Up);
    // The fraction is the share of the way back to upright. At a tilt of 135, past is 0.5 and
    // viewTilt 90, so a third of the 135 degree turn is undone and the view's up lies 90 degrees
    // from the world's.
    return Math::Slerp(Math::Identity(), upright, (tilt - viewTilt) / tilt) * creature;
}

Vector3 StepAlongDiagonal(Swipe swipe, const Projection& project, const Vector3& position, const Vector3& forward,
                          const Vector3& right) {
    const Vector3 origin = project(position);
    auto onScreen = [&](const Vector3& way) {
        const Vector3 tip = project(position + 0.5f * way);
        const glm::vec2 d(tip.x - origin.x, tip.y - origin.y);
        const float length = glm::length(d);
        // A way that projects to a single point has no direction; zero lets it score nothing
        // instead of spreading NaN from a division by zero.
        return length > 0.0f ? d / length : glm::vec2(0.0f);
    };
    // Candidates for the topLeft and topRight diagonals; bottomRight and
    // bottomLeft take the opposites.
    const std::array<std::pair<Vector3, Vector3>, 8> pairings = {{{forward, right},
                                                                  {forward, -right},
                                                                  {-forward, right},
                                                                  {-forward, -right},
                                                                  {right, forward},
                                                                  {right, -forward},
                                                                  {-right, forward},
                                                                  {-right, -forward}}};
    const glm::vec2 tl = SwipeScreenDiagonal(Swipe::topLeft);
    const glm::vec2 tr = SwipeScreenDiagonal(Swipe::topRight);
    float best = -1e9f;
    std::pair<Vector3, Vector3> chosen = pairings[0];
    for (const auto& pairing : pairings) {
        // Opposite ways are projected separately because under perspective they need not land on
        // opposite screen directions. A perfect match scores 4.
        const float score = glm::dot(onScreen(pairing.first), tl) + glm::dot(onScreen(-pairing.first), -tl) +
                            glm::dot(onScreen(pairing.second), tr) + glm::dot(onScreen(-pairing.second), -tr);
        // The strict comparison keeps the earlier pairing on a tie, so the table's order decides.
        if (score > best) {
            best = score;
            chosen = pairing;
        }
    }
    switch (swipe) {
        case Swipe::topLeft:
            return chosen.first;
        case Swipe::bottomRight:
            return -chosen.first;
        case Swipe::topRight:
            return chosen.second;
        case Swipe::bottomLeft:
            return -chosen.second;
        case Swipe::none:
            break;
    }
    return Vector3(0.0f);
}

}  // namespace Plenara::SteadyView
