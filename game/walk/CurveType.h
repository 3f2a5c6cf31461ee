#pragma once
// The kind of one edge of a walk node: how a step over that edge bends. Scene
// data may give a kind by its number or by the name below.

#include <optional>
#include <string_view>

namespace Plenara {

enum class CurveType {
    normal = 0,
    convex = 1,
    concave = 2,
    none = 3,
    twistClockwise = 4,
    twistCounterClockwise = 5,
    stairsUpwards = 6,
    stairsDownwards = 7,
    stairsFromLeftSide = 8,
    stairsFromRightSide = 9,
    stairsFromCenterLeft = 10,
    stairsFromCenterRight = 11,
    stairsFromCenter = 12,
    stairsFromCenterBackwards = 13,
    stairsFromCenterUpwards = 14,
};

// Every kind, in numeric order.
inline constexpr CurveType ALL_CURVE_TYPES[] = {
    CurveType::normal,
    CurveType::convex,
    CurveType::concave,
    CurveType::none,
    CurveType::twistClockwise,
    CurveType::twistCounterClockwise,
    CurveType::stairsUpwards,
    CurveType::stairsDownwards,
    CurveType::stairsFromLeftSide,
    CurveType::stairsFromRightSide,
    CurveType::stairsFromCenterLeft,
    CurveType::stairsFromCenterRight,
    CurveType::stairsFromCenter,
    CurveType::stairsFromCenterBackwards,
    CurveType::stairsFromCenterUpwards,
};

// The lower-camel name of a kind ("twistClockwise"); "" for a number that
// names no kind.
std::string_view CurveTypeName(CurveType curve);
// The kind with that exact name, or nothing.
std::optional<CurveType> CurveTypeFromName(std::string_view name);

// Lets scene data spell an edge kind by name (found by the field reader).
bool EnumFromName(std::string_view name, CurveType& out);

}  // namespace Plenara
