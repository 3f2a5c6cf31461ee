#include "game/walk/CenterPoint.h"

#include "game/Layers.h"
#include "game/boxes/PhysicsObject.h"
#include "game/walk/CornerShapes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <array>
#include <iterator>
#include <string>

namespace Plenara {

namespace Math = Platform::Math;
using Platform::Quaternion;
using Platform::Vector3;

namespace {

// Half a block: from a node's centre to its edge midpoint.
constexpr float HALF_BLOCK = 0.5f;
// The node's own trigger volume, through which the walker finds it.
constexpr float TRIGGER_SIZE = 0.5f;
// Reach of the search for a wall node across a concave corner.
constexpr float CONCAVE_PROBE_RADIUS = 0.25f;
// Squared distance under which two edge midpoints are the same edge.
constexpr float SAME_EDGE_SQUARED_DISTANCE = 0.1f;
constexpr float STAIRS_DROP_DISTANCE = 0.1f;
constexpr float EDGE_DROP_DISTANCE = 0.72f;

float SquaredDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return Math::Dot(d, d);
}

bool IsPushableAcross(CurveType curve) {
    switch (curve) {
        case CurveType::normal:
        case CurveType::stairsUpwards:
        case CurveType::stairsDownwards:
        case CurveType::stairsFromLeftSide:
        case CurveType::stairsFromRightSide:
        case CurveType::stairsFromCenterLeft:
        case CurveType::stairsFromCenterRight:
        case CurveType::stairsFromCenter:
        case CurveType::stairsFromCenterBackwards:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CenterPoint::DescribeFields(Platform::FieldList<CenterPoint>& f) {
    f.Add("forward", &CenterPoint::forward);
    f.Add("right", &CenterPoint::right);
    f.Add("back", &CenterPoint::back);
    f.Add("left", &CenterPoint::left);
    f.Add("walkThrough", &CenterPoint::walkThrough);
}

// --- creation and scene start ------------------------------------------------

void CenterPoint::Awake() {
    gameObject().SetLayer(Layers::CenterPointLayer);
    EnsureTriggerVolume();
}

void CenterPoint::EnsureTriggerVolume() {
    // A collider the level author placed is theirs to size.
    if (GetComponent<Platform::BoxCollider>()) return;
    auto* collider = gameObject().AddComponent<Platform::BoxCollider>();
    collider->isTrigger = true;
    collider->size = Vector3(TRIGGER_SIZE);
    collider->Refresh();
}

// Every trigger volume of the scene exists by now, so the wall nodes can be found.
void CenterPoint::Start() { ConnectConcaces(); }

// --- edge queries ------------------------------------------------------------

CurveDirection CenterPoint::FindClosestDirection(const Vector3& direction) const {
    const Quaternion rotation = transform().rotation();
    const Vector3 forwardAxis = rotation * Math::Forward;
    const Vector3 rightAxis = rotation * Math::Right;
    const float dF = SquaredDistance(forwardAxis, direction);
    const float dB = SquaredDistance(-forwardAxis, direction);
    const float dR = SquaredDistance(rightAxis, direction);
    const float dL = SquaredDistance(-rightAxis, direction);
    if (dF < dR && dF < dB && dF < dL) return CurveDirection::forward;
    if (dB < dR && dB < dF && dB < dL) return CurveDirection::back;
    if (dR < dB && dR < dL && dR < dF) return CurveDirection::right;
    if (dL < dR && dL < dF && dL < dB) return CurveDirection::left;
    return CurveDirection::none;
}

CurveType CenterPoint::GetCurveType(CurveDirection edge) const {
    switch (edge) {
        case CurveDirection::forward:
            return forward;
        case CurveDirection::right:
            return right;
        case CurveDirection::back:
            return back;
        case CurveDirection::left:
            return left;
        case CurveDirection::none:
            break;
    }
    return CurveType::none;
}

CurveType CenterPoint::GetCurveType(const Vector3& direction) const {
    return GetCurveType(FindClosestDirection(direction));
}

bool CenterPoint::CanPushPhysicsObjects(const Vector3& direction) const {
    return IsPushableAcross(GetCurveType(direction));
}

float CenterPoint::EdgeDropDistance(const Vector3& direction) const {
    const CurveType behind = GetCurveType(-direction);
    const bool onStairs = behind == CurveType::stairsUpwards || behind == CurveType::stairsDownwards;
    return onStairs ? STAIRS_DROP_DISTANCE : EDGE_DROP_DISTANCE;
}

Vector3 CenterPoint::LocalAxis(CurveDirection edge) {
    switch (edge) {
        case CurveDirection::forward:
            return Math::Forward;
        case CurveDirection::right:
            return Math::Right;
        case CurveDirection::back:
            return Math::Back;
        case CurveDirection::left:
            return Math::Left;
        case CurveDirection::none:
            break;
    }
    return Math::Zero;
}

// --- paths -------------------------------------------------------------------

std::vector<PathPoint> CenterPoint::GetPath(const Vector3& direction) const {
    const CurveDirection edge = FindClosestDirection(direction);
    if (edge == CurveDirection::none) {
        engine().log().Error("no direction found!");
        // Left in place, not moved to the node: the walker treats it like any
        // one-point path.
        return {PathPoint{}};
    }
    std::vector<PathPoint> path = LocalPath(edge, GetCurveType(edge));
    ToWorldInPlace(path);
    return path;
}

const std::vector<PathPoint>& CenterPoint::LocalPath(CurveDirection edge, CurveType curve) {
    // The local shape depends on the edge and its kind alone, so each is built
    // once; a step only copies it and moves it onto the node.
    constexpr std::size_t EDGES = 4;
    constexpr std::size_t KINDS = std::size(ALL_CURVE_TYPES);
    static const auto shapes = [] {
        std::array<std::vector<PathPoint>, EDGES * KINDS> built;
        for (std::size_t e = 0; e < EDGES; ++e) {
            const Vector3 axis = LocalAxis(static_cast<CurveDirection>(e + 1));
            for (std::size_t k = 0; k < KINDS; ++k) {
                built[e * KINDS + k] = CornerPoints(HALF_BLOCK * axis, Math::Up, ALL_CURVE_TYPES[k]);
            }
        }
        return built;
    }();
    const auto e = static_cast<std::size_t>(edge) - 1;
    const auto k = static_cast<std::size_t>(curve);
    if (k >= KINDS) {
        // A number that names no kind walks like a flat edge.
        return shapes[e * KINDS + static_cast<std::size_t>(CurveType::normal)];
    }
    return shapes[e * KINDS + k];
}

std::vector<PathPoint> CenterPoint::CornerPoints(const Vector3& direction, const Vector3& up, CurveType curve) {
    return CornerShapes::Build(direction, up, curve);
}

std::vector<PathPoint> CenterPoint::CornerPointsInWorldSpace(const std::vector<PathPoint>& path) const {
    std::vector<PathPoint> world = path;
    ToWorldInPlace(world);
    return world;
}

void CenterPoint::ToWorldInPlace(std::vector<PathPoint>& path) const {
    const Vector3 origin = transform().position();
    const glm::mat3 rotation = glm::mat3_cast(transform().rotation());
    for (PathPoint& point : path) point.ApplyFrame(origin, rotation);
}

// --- concave linking ---------------------------------------------------------

void CenterPoint::ConnectConcaces() {
    ConnectConcave(HALF_BLOCK * Math::Forward, Math::Up, forward);
    ConnectConcave(HALF_BLOCK * Math::Back, Math::Up, back);
    ConnectConcave(HALF_BLOCK * Math::Right, Math::Up, right);
    ConnectConcave(HALF_BLOCK * Math::Left, Math::Up, left);
}

void CenterPoint::ConnectConcave(const Vector3& direction, const Vector3& up, CurveType curve) {
    if (curve != CurveType::concave) return;
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    // The wall node sits half a block out and half a block up from here.
    const Vector3 localProbe = direction + Math::Normalized(up) * Math::Magnitude(direction);
    const Vector3 worldProbe = origin + rotation * localProbe;
    const Vector3 edgeMidpoint = origin + rotation * direction;
    // Nodes are found by their trigger volumes, whatever the global default.
    const auto hits = engine().physics().OverlapSphere(worldProbe, CONCAVE_PROBE_RADIUS, Platform::LayerMask::AllLayers,
                                                       Platform::QueryTriggers::Collide);
    for (Platform::BoxCollider* hit : hits) {
        if (auto* wallNode = hit->GetComponent<CenterPoint>()) wallNode->ConnectConcave(edgeMidpoint);
    }
}

void CenterPoint::ConnectConcave(const Vector3& worldPosition) {
    // Nodes on boxes travel with the box; a corner they pass must not stick to them.
    if (SitsOnPushableBox()) return;
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    struct Edge {
        CurveDirection edge;
        std::string_view name;
    };
    static constexpr Edge EDGES[] = {{CurveDirection::forward, "forward"},
                                     {CurveDirection::back, "back"},
                                     {CurveDirection::right, "right"},
                                     {CurveDirection::left, "left"}};
    for (const Edge& e : EDGES) {
        if (EdgeField(e.edge) == CurveType::concave) continue;
        const Vector3 midpoint = origin + rotation * (HALF_BLOCK * LocalAxis(e.edge));
        if (SquaredDistance(midpoint, worldPosition) < SAME_EDGE_SQUARED_DISTANCE) MarkConcave(e.edge, e.name);
    }
}

void CenterPoint::MarkConcave(CurveDirection edge, std::string_view edgeName) {
    EdgeField(edge) = CurveType::concave;
    engine().log().Info("Connected loose side to Concave on " + gameObject().name + " direction " +
                        std::string(edgeName) + ".");
}

CurveType& CenterPoint::EdgeField(CurveDirection edge) {
    switch (edge) {
        case CurveDirection::right:
            return right;
        case CurveDirection::back:
            return back;
        case CurveDirection::left:
            return left;
        case CurveDirection::forward:
        case CurveDirection::none:
            break;  // callers pass one of the four edges
    }
    return forward;
}

bool CenterPoint::SitsOnPushableBox() const {
    const Platform::Transform* parent = transform().parent();
    return parent && parent->gameObject().GetComponent<PhysicsObject>();
}

}  // namespace Plenara
