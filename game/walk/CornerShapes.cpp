#include "game/walk/CornerShapes.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Plenara::CornerShapes {

namespace Math = Platform::Math;

namespace {

struct ArcStep {
    float sine;
    float cosine;
};

using ArcSteps = std::array<ArcStep, ARC_SEGMENTS + 1>;

// sin and cos of k tenths of a quarter turn, worked out once in double, so an
// arc ends on the neighbouring face to float precision. Built on first use, so
// it is ready whenever a path is asked for.
const ArcSteps& QuarterTurnSteps() {
    static const ArcSteps steps = [] {
        ArcSteps table{};
        for (std::size_t k = 0; k < table.size(); ++k) {
            const double theta = (static_cast<double>(k) / ARC_SEGMENTS) * (3.14159265358979323846 / 2.0);
            table[k] = {static_cast<float>(std::sin(theta)), static_cast<float>(std::cos(theta))};
        }
        return table;
    }();
    return steps;
}

PathPoint MakePoint(const Vector3& position, const Vector3& normal, const Vector3& direction) {
    PathPoint point;
    point.position = position;
    point.normal = normal;
    point.SetDirection(direction);
    return point;
}

// The node's centre, standing on `up` and facing `facing`.
PathPoint StartPoint(const Vector3& up, const Vector3& facing) { return MakePoint(Math::Zero, up, facing); }

// Half a block along up: the same length as the half-block `direction`.
Vector3 HalfUp(const Vector3& direction, const Vector3& up) {
    return Math::Normalized(up) * Math::Magnitude(direction);
}

}  // namespace

std::vector<PathPoint> Build(const Vector3& direction, const Vector3& up, CurveType curve) {
    switch (curve) {
        case CurveType::none:
            return {};
        case CurveType::convex:
            return Arc(direction, up, true);
        case CurveType::concave:
            return Arc(direction, up, false);
        case CurveType::twistClockwise:
            return Twist(direction, up, true);
        case CurveType::twistCounterClockwise:
            return Twist(direction, up, false);
        case CurveType::stairsUpwards:
            return StairsStraight(direction, up, 1.0f);
        case CurveType::stairsDownwards:
            return StairsStraight(direction, up, -1.0f);
        case CurveType::stairsFromLeftSide:
            return StairsFromSide(direction, up, 90.0f);
        case CurveType::stairsFromRightSide:
            return StairsFromSide(direction, up, -90.0f);
        case CurveType::stairsFromCenterLeft:
            return StairsFromCenterTurning(direction, up, 90.0f);
        case CurveType::stairsFromCenterRight:
            return StairsFromCenterTurning(direction, up, -90.0f);
        case CurveType::stairsFromCenter:
            return StairsFromCenter(direction, up);
        case CurveType::stairsFromCenterBackwards:
            return StairsFromCenterDiagonal(direction, up, -1.0f);
        case CurveType::stairsFromCenterUpwards:
            return StairsFromCenterDiagonal(direction, up, 1.0f);
        case CurveType::normal:
            break;
    }
    return Flat(direction, up);
}

std::vector<PathPoint> Flat(const Vector3& direction, const Vector3& up) { return {StartPoint(up, direction)}; }

std::vector<PathPoint> Arc(const Vector3& direction, const Vector3& up, bool bendsDown) {
    const float radius = Math::Magnitude(direction);
    const Vector3 f = Math::Normalized(direction);
    const Vector3 u = Math::Normalized(up);
    // The outer arc turns about the block's centre below the face, the inner
    // one about the point half a block above it.
    const float bend = bendsDown ? 1.0f : -1.0f;
    const ArcSteps& steps = QuarterTurnSteps();
    std::vector<PathPoint> points;
    points.reserve(steps.size());
    for (const ArcStep& step : steps) {
        // Written in place: a point built aside and copied in costs more than its maths.
        PathPoint& point = points.emplace_back();
        point.position = radius * step.sine * f - bend * radius * (1.0f - step.cosine) * u;
        point.normal = bend * step.sine * f + step.cosine * u;
        point.SetDirection(step.cosine * f - bend * step.sine * u);
    }
    return points;
}

std::vector<PathPoint> Twist(const Vector3& direction, const Vector3& up, bool clockwise) {
    // A clockwise twist turns by -90 degrees about the walking axis.
    const float sense = clockwise ? -1.0f : 1.0f;
    const Vector3 axis = Math::Normalized(direction);
    // The surface turns about the block's centre line, half a block below.
    const Vector3 centreLine = -0.5f * up;
    const ArcSteps& steps = QuarterTurnSteps();
    std::vector<PathPoint> points;
    points.reserve(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const float t = static_cast<float>(k) / ARC_SEGMENTS;
        const float sine = sense * steps[k].sine;
        const float cosine = steps[k].cosine;
        // Rodrigues' rotation about the walking axis, by the tabled angle.
        auto turn = [&](const Vector3& v) {
            return v * cosine + Math::Cross(axis, v) * sine + axis * (Math::Dot(axis, v) * (1.0f - cosine));
        };
        PathPoint& point = points.emplace_back();
        point.position = turn(4.0f * t * direction - centreLine) + centreLine;
        point.normal = turn(up);
        point.SetDirection(Math::Normalized(turn(direction)));
    }
    return points;
}

std::vector<PathPoint> StairsStraight(const Vector3& direction, const Vector3& up, float rise) {
    const Vector3 end = 2.0f * (direction + rise * HalfUp(direction, up));
    std::vector<PathPoint> points{StartPoint(up, direction), MakePoint(end, up, direction)};
    // The obstacle probe looks along the slope, not along the flat facing.
    const Vector3 slope = Math::Normalized(end);
    for (PathPoint& point : points) point.collidesForwardDirection = slope;
    return points;
}

std::vector<PathPoint> StairsFromSide(const Vector3& direction, const Vector3& up, float degrees) {
    const Vector3 halfUp = HalfUp(direction, up);
    const Vector3 sideways = Math::AngleAxis(degrees, up) * direction;
    const Vector3 firstStep = direction - halfUp;
    const Vector3 secondStep = firstStep + Math::Magnitude(direction) * Math::Normalized(sideways) - halfUp;
    return {StartPoint(up, Math::Normalized(direction)), MakePoint(firstStep, up, sideways),
            MakePoint(secondStep, up, sideways)};
}

std::vector<PathPoint> StairsFromCenterTurning(const Vector3& direction, const Vector3& up, float degrees) {
    const Platform::Quaternion turn = Math::AngleAxis(degrees, up);
    const Vector3 facing = Math::Normalized(direction);
    const Vector3 end = turn * direction - HalfUp(direction, up);
    return {StartPoint(up, facing), MakePoint(end, up, turn * facing)};
}

std::vector<PathPoint> StairsFromCenter(const Vector3& direction, const Vector3& up) {
    const Vector3 facing = Math::Normalized(direction);
    return {StartPoint(up, facing), MakePoint(direction - HalfUp(direction, up), up, facing)};
}

std::vector<PathPoint> StairsFromCenterDiagonal(const Vector3& direction, const Vector3& up, float sense) {
    const Vector3 facing = Math::Normalized(direction);
    const Vector3 end = sense * (direction + HalfUp(direction, up));
    return {StartPoint(up, facing), MakePoint(end, up, sense * facing)};
}

}  // namespace Plenara::CornerShapes
