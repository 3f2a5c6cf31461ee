#pragma once
// A walk node: the centre of one block face the creature may stand on. It
// knows the kind of each of its four edges, answers which edge a world
// direction points at, and builds the path of a step over that edge. At scene
// start a node with a concave edge marks the matching edge of the wall node
// across the corner concave too, so level authors mark only one side.

#include "game/anim/ExtendedComponent.h"
#include "game/walk/CurveDirection.h"
#include "game/walk/CurveType.h"
#include "game/walk/PathPoint.h"
#include "platform/core/ComponentRegistry.h"

#include <string_view>
#include <vector>

namespace Plenara {

class CenterPoint : public ExtendedComponent {
public:
    // Edge kinds towards local +z, +x, -z and -x.
    CurveType forward = CurveType::normal;
    CurveType right = CurveType::normal;
    CurveType back = CurveType::normal;
    CurveType left = CurveType::normal;
    // A step ending here does not stop: the walker goes straight on.
    bool walkThrough = false;

    static void DescribeFields(Platform::FieldList<CenterPoint>& f);

    // The edge whose world axis is strictly closest to `direction` (any
    // length); `none` on a tie, e.g. exactly between two edges or along up.
    CurveDirection FindClosestDirection(const Platform::Vector3& direction) const;
    CurveType GetCurveType(const Platform::Vector3& direction) const;
    CurveType GetCurveType(CurveDirection edge) const;
    // Whether a step in `direction` may push a box across that edge.
    bool CanPushPhysicsObjects(const Platform::Vector3& direction) const;
    // How far the walker drops when it walks off a plain edge, judged by the
    // edge behind it.
    float EdgeDropDistance(const Platform::Vector3& direction) const;

    // The world path of a step in `direction`: empty for a `none` edge, a
    // single all-zero point (and an error line) when no edge is closest.
    std::vector<PathPoint> GetPath(const Platform::Vector3& direction) const;
    // The local path over an edge of kind `curve`; reads nothing of the node.
    static std::vector<PathPoint> CornerPoints(const Platform::Vector3& direction, const Platform::Vector3& up,
                                               CurveType curve);
    // A world-space copy of a local path, placed by the node's current
    // position and rotation (its scale plays no part).
    std::vector<PathPoint> CornerPointsInWorldSpace(const std::vector<PathPoint>& path) const;

    // For the edge towards local `direction` of kind `curve`: if concave,
    // marks the wall node across the corner.
    void ConnectConcave(const Platform::Vector3& direction, const Platform::Vector3& up, CurveType curve);
    // Called on a wall node with the world midpoint of the other node's
    // concave edge: every own edge at that midpoint becomes concave.
    void ConnectConcave(const Platform::Vector3& worldPosition);
    // Runs the concave link for all four edges.
    void ConnectConcaces();

    // The local path over an edge of a kind, built once per edge and kind.
    static const std::vector<PathPoint>& LocalPath(CurveDirection edge, CurveType curve);
    // The unit local axis of an edge; zero for `none`.
    static Platform::Vector3 LocalAxis(CurveDirection edge);

protected:
    void Awake() override;
    void Start() override;

private:
    void EnsureTriggerVolume();
    void ToWorldInPlace(std::vector<PathPoint>& path) const;
    CurveType& EdgeField(CurveDirection edge);
    void MarkConcave(CurveDirection edge, std::string_view edgeName);
    bool SitsOnPushableBox() const;
};

}  // namespace Plenara
