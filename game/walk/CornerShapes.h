#pragma once
// The local shape of a step over one edge of a walk node, for each edge kind.
//
// Every builder takes the half-block vector `direction` towards the edge (its
// length is the half block) and the face's `up`, both in the node's frame, and
// returns new points in that frame. The first point of every shape is the
// node's centre. Nothing here reads any scene state.

#include "game/walk/CurveType.h"
#include "game/walk/PathPoint.h"

#include <vector>

namespace Plenara::CornerShapes {

using Platform::Vector3;

// Points on each quarter-turn arc and twist: k = 0 ... 10.
inline constexpr int ARC_SEGMENTS = 10;

// Dispatches on the edge kind; `none` gives no points, a number that names no
// kind is walked like `normal`.
std::vector<PathPoint> Build(const Vector3& direction, const Vector3& up, CurveType curve);

// The start point only; the walker finds the next node one block ahead itself.
std::vector<PathPoint> Flat(const Vector3& direction, const Vector3& up);
// A quarter circle of the half block's radius: over an outer edge down onto
// the face below (bendsDown), or up into an inner corner onto the wall.
std::vector<PathPoint> Arc(const Vector3& direction, const Vector3& up, bool bendsDown);
// Two blocks ahead while the surface turns a quarter about the walking axis,
// ending on the right-hand side face (clockwise) or the left-hand one.
std::vector<PathPoint> Twist(const Vector3& direction, const Vector3& up, bool clockwise);
// One block ahead and one up (rise +1) or down (rise -1), probing along the slope.
std::vector<PathPoint> StairsStraight(const Vector3& direction, const Vector3& up, float rise);
// Half ahead and half down, then a quarter turn by `degrees` about up and half
// to that side and half down.
std::vector<PathPoint> StairsFromSide(const Vector3& direction, const Vector3& up, float degrees);
// From the centre, a quarter turn by `degrees` about up, then half to that side and half down.
std::vector<PathPoint> StairsFromCenterTurning(const Vector3& direction, const Vector3& up, float degrees);
// From the centre, half ahead and half down.
std::vector<PathPoint> StairsFromCenter(const Vector3& direction, const Vector3& up);
// From the centre, half ahead and half up (sense +1), or half back and half
// down, ending facing backwards (sense -1).
std::vector<PathPoint> StairsFromCenterDiagonal(const Vector3& direction, const Vector3& up, float sense);

}  // namespace Plenara::CornerShapes
