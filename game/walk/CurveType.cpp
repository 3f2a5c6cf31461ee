/*
 * Turns edge kinds into names and back through one table indexed by the enumeration's value. The
 * reverse lookup tries each kind in turn, so both directions agree by construction.
 */
#include "game/walk/CurveType.h"

#include <cstddef>
#include <iterator>

namespace Plenara {

namespace {

// Indexed by the enumeration's value, so the table must follow its order.
constexpr std::string_view CURVE_TYPE_NAMES[] = {
    "normal",
    "convex",
    "concave",
    "none",
    "twistClockwise",
    "twistCounterClockwise",
    "stairsUpwards",
    "stairsDownwards",
    "stairsFromLeftSide",
    "stairsFromRightSide",
    "stairsFromCenterLeft",
    "stairsFromCenterRight",
    "stairsFromCenter",
    "stairsFromCenterBackwards",
    "stairsFromCenterUpwards",
};

// Compares the lengths only: two swapped names would still compile and give wrong results.
static_assert(std::size(CURVE_TYPE_NAMES) == std::size(ALL_CURVE_TYPES));

}  // namespace

std::string_view CurveTypeName(CurveType curve) {
    const int index = static_cast<int>(curve);
    if (index < 0 || index >= static_cast<int>(std::size(CURVE_TYPE_NAMES))) return {};
    return CURVE_TYPE_NAMES[static_cast<std::size_t>(index)];
}

std::optional<CurveType> CurveTypeFromName(std::string_view name) {
    for (CurveType curve : ALL_CURVE_TYPES) {
        // An empty name finds nothing, since each listed kind has a non-empty one.
        if (CurveTypeName(curve) == name) return curve;
    }
    return std::nullopt;
}

bool EnumFromName(std::string_view name, CurveType& out) {
    const std::optional<CurveType> curve = CurveTypeFromName(name);
    // On an unknown name `out` keeps its old value.
    if (!curve) return false;
    out = *curve;
    return true;
}

}  // namespace Plenara
