/*
 * Turns a level description into lookup tables once, in the constructor, and answers questions
 * about walk nodes and edges from them. The tables build on each other: solid cells come first,
 * then the closed faces, then the nodes, and last the ways back, which need both their ends among
 * the nodes. Places on the half grid are doubled to integers, so that exact keys can stand for
 * float positions. The description is held by reference and its steps and step edges are read
 * again in later queries, so it must outlive this object and stay unchanged.
 */
#include "game/level/LevelGeometry.h"

#include "game/Dimensions.h"
#include "platform/math/Math.h"

#include <cmath>

namespace Plenara {

namespace {

glm::vec3 V(const Cell& c) { return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)}; }

// Boxes that only touch do not count as one inside the other.
constexpr float TOUCH = 1e-3f;

// Two boxes overlap only if their ranges overlap on all three axes, so one axis where they are
// apart or just touch settles it. The test is symmetric.
bool Inside(const LevelGeometry::Bounds& a, const LevelGeometry::Bounds& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.max[i] <= b.min[i] + TOUCH || b.max[i] <= a.min[i] + TOUCH) return false;
    }
    return true;
}

}  // namespace

LevelGeometry::LevelGeometry(const LevelDescription& level) : level_(level) {
    // With no cells the grid size stays zero, so IsSolid turns down any cell before solid_ is
    // indexed.
    if (!level.cells.empty()) {
        Cell lo = level.cells.begin()->first;
        Cell hi = lo;
        for (const auto& entry : level.cells) {
            lo = glm::min(lo, entry.first);
            hi = glm::max(hi, entry.first);
        }
        gridMin_ = lo;
        // The corners are both inclusive, hence the one: cells from -1 to 2 on an axis make a size
        // of 4.
        gridSize_ = hi - lo + Cell{1};
        solid_.assign(static_cast<std::size_t>(gridSize_.x) * static_cast<std::size_t>(gridSize_.y) *
                          static_cast<std::size_t>(gridSize_.z),
                      0);
        for (const auto& [cell, kind] : level.cells) {
            if (kind != CellKind::Box) solid_[Index(cell)] = 1;
        }
    }
    for (const FaceMark& mark : level.noFace) noFace_.insert(mark.face);
    // A face whose creature would stand inside a half step has no node, as
    // one covered by a block has none.
    if (!level.steps.empty()) {
        for (const auto& [cell, kind] : level.cells) {
            for (const Cell& normal : AXES) {
                const Face face{cell, normal};
                if (StepCovering(face)) noFace_.insert(face);
            }
        }
    }
    // When two lines name the same face and direction, the later one replaces the earlier.
    for (const EdgeOverride& edge : level.edges) edges_[{edge.face, edge.direction}] = edge.kind;
    for (const auto& [cell, kind] : level.cells) {
        if (kind == CellKind::Box) continue;
        for (const Cell& normal : AXES) {
            const Face face{cell, normal};
            if (HasNode(face)) nodes_.insert({Doubled(NodePosition(face)), normal});
        }
    }
    // Unlike faces, half steps get their node without a check for exposure or noFace_. Their place
    // is already in halves, so it is the key as it stands.
    for (const HalfStep& step : level.steps) nodes_.insert({step.place, step.up});
    // This has to follow the filling of nodes_, or a flight would find no node at its landing and
    // lose its way back. Step edges give their start in halves, hence the factor 0.5.
    for (const EdgeOverride& edge : level.edges) AddWayBack(edge, NodePosition(edge.face));
    for (const EdgeOverride& edge : level.stepEdges) AddWayBack(edge, 0.5f * V(edge.face.cell));
}

// Works out where the flight lands, then walks the opposite kind from there and records it only if
// that returns to the start. Down from (0, 0.5, 0) towards +z ends at (0, 0, 0.5); up towards -z
// from there is (0, 0.5, 0) again. The key is then place (0, 0, 1), the same up and direction -z.
void LevelGeometry::AddWayBack(const EdgeOverride& edge, const glm::vec3& start) {
    // Only the straight kinds have a reverse; a turning, corner or backwards
    // tread stays one-way.
    CurveType back;
    if (edge.kind == CurveType::stairsFromCenter) {
        back = CurveType::stairsFromCenterUpwards;
    } else if (edge.kind == CurveType::stairsFromCenterUpwards) {
        back = CurveType::stairsFromCenter;
    } else {
        return;
    }
    const Cell up = edge.face.normal;
    const auto end = PathEnd(start, up, edge.direction, edge.kind);
    if (!end || !NodeAt(*end, up)) return;
    const auto home = PathEnd(*end, up, -edge.direction, back);
    if (!home || Doubled(*home) != Doubled(start) || !NodeAt(start, up)) return;
    // Two flights cannot claim one way back: the creature on the lower of
    // their starts would stand inside the step of the higher.
    waysBack_.emplace(std::make_pair(Face{Doubled(*end), up}, -edge.direction), back);
}

// Looks up by the doubled position, the same rounding AddWayBack stored it with, so float noise
// does not miss an entry.
std::optional<CurveType> LevelGeometry::WayBack(const glm::vec3& position, const Cell& up,
                                                const Cell& direction) const {
    if (waysBack_.empty()) return std::nullopt;
    const auto it = waysBack_.find({Face{Doubled(position), up}, direction});
    if (it == waysBack_.end()) return std::nullopt;
    return it->second;
}

// Runs x fastest, then y, then z: in a grid of 4 by 3 by 2, offset (1, 2, 1) gives (1 * 3 + 2) * 4
// + 1 = 21. The cell must lie inside the grid, as a negative offset would wrap to a huge index.
std::size_t LevelGeometry::Index(const Cell& cell) const {
    const Cell i = cell - gridMin_;
    const auto x = static_cast<std::size_t>(i.x);
    const auto y = static_cast<std::size_t>(i.y);
    const auto z = static_cast<std::size_t>(i.z);
    return (z * static_cast<std::size_t>(gridSize_.y) + y) * static_cast<std::size_t>(gridSize_.x) + x;
}

bool LevelGeometry::IsSolid(const Cell& cell) const {
    const Cell i = cell - gridMin_;
    // Cells outside the grid are air. Callers ask about neighbours of border cells, so this check
    // must come before Index.
    if (i.x < 0 || i.y < 0 || i.z < 0 || i.x >= gridSize_.x || i.y >= gridSize_.y || i.z >= gridSize_.z) return false;
    return solid_[Index(cell)] != 0;
}

bool LevelGeometry::IsExposed(const Face& face) const {
    return IsSolid(face.cell) && !IsSolid(face.cell + face.normal);
}

bool LevelGeometry::HasNode(const Face& face) const { return IsExposed(face) && !noFace_.count(face); }

// For the top of cell (0, 0, 0) towards +x, a solid (1, 1, 0) is a wall and makes a corner, and a
// solid (1, 0, 0) continues the floor. The wall is asked first because it stands on that neighbour
// and covers its top.
CurveType LevelGeometry::DerivedEdge(const Face& face, const Cell& direction) const {
    // A corner or an edge onto a face that a half step crowds leads nowhere.
    if (IsSolid(face.cell + face.normal + direction)) {
        return StepCovering({face.cell + face.normal + direction, -direction}) ? CurveType::none : CurveType::concave;
    }
    if (IsSolid(face.cell + direction)) return CurveType::normal;
    // A half step level with the face, one block ahead, is walked onto flat.
    if (!level_.steps.empty() && NodeAt(NodePosition(face) + V(direction), face.normal)) return CurveType::normal;
    // A convex edge leads onto the side of the same cell, so that side is the one checked for a
    // crowding step.
    return StepCovering({face.cell, direction}) ? CurveType::none : CurveType::convex;
}

// Goes through the author's step edges in order and takes the first that matches place, up and
// direction.
CurveType LevelGeometry::StepEdgeKind(const HalfStep& step, const Cell& direction) const {
    for (const EdgeOverride& edge : level_.stepEdges) {
        if (edge.face.cell == step.place && edge.face.normal == step.up && edge.direction == direction)
            return edge.kind;
    }
    if (const auto back = WayBack(StepNodePosition(step), step.up, direction)) return *back;
    if (NodeAt(StepNodePosition(step) + V(direction), step.up)) return CurveType::normal;
    return CurveType::none;
}

// Cells are centred on their integer coordinates: cell 2 spans 1.5 to 2.5.
LevelGeometry::Bounds LevelGeometry::CellBounds(const Cell& cell) {
    return {V(cell) - glm::vec3(0.5f), V(cell) + glm::vec3(0.5f)};
}

LevelGeometry::Bounds LevelGeometry::StepBounds(const HalfStep& step) {
    const glm::vec3 half(0.5f * Dimensions::HALF_STEP_SIZE);
    return {StepCenter(step) - half, StepCenter(step) + half};
}

// The step's own cube moved by its full size against up, so the two share a face and only touch.
LevelGeometry::Bounds LevelGeometry::RiserBounds(const HalfStep& step) {
    const glm::vec3 down = -Dimensions::HALF_STEP_SIZE * V(step.up);
    const Bounds tread = StepBounds(step);
    return {tread.min + down, tread.max + down};
}

bool LevelGeometry::HasRiser(const HalfStep& step) const {
    bool treadBelow = false;
    for (const Cell& d : EdgeDirections(step.up)) {
        // Places are in halves, so this looks half a block down and half a block to the side: for
        // place (0, 4, 0) with up +y, at (1, 3, 0) and its three counterparts.
        treadBelow = treadBelow || nodes_.count({step.place - step.up + d, step.up}) > 0;
    }
    if (!treadBelow) return false;
    const Bounds riser = RiserBounds(step);
    if (BlockInside(riser) || StepInside(riser, &step)) return false;
    // Nodes near enough for a creature on one to reach into the riser: its
    // body is 0.6 tall and 0.4 wide, so three halves of a block each way.
    const Cell centre = Doubled(0.5f * (riser.min + riser.max));
    // Along up the riser's centre lies between points of the half grid and is rounded, so the scan
    // is only a coarse net. The node lookup goes first and Inside decides on the real boxes.
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            for (int z = -3; z <= 3; ++z) {
                const Cell place = centre + Cell{x, y, z};
                for (const Cell& up : AXES) {
                    if (nodes_.count({place, up}) && Inside(StandingBody(0.5f * V(place), up), riser)) return false;
                }
            }
        }
    }
    return true;
}

LevelGeometry::Bounds LevelGeometry::StandingBody(const glm::vec3& position, const Cell& up) {
    const glm::vec3 u = V(up);
    const glm::vec3 across = glm::vec3(1.0f) - glm::abs(u);
    const glm::vec3 centre = position + Dimensions::CREATURE_COLLIDER_CENTER.y * u;
    const glm::vec3 half =
        0.5f * (Dimensions::CREATURE_COLLIDER_SIZE.x * across + Dimensions::CREATURE_COLLIDER_SIZE.y * glm::abs(u));
    return {centre - half, centre + half};
}

std::optional<Cell> LevelGeometry::BlockInside(const Bounds& box) const {
    // Limits the scan to cells the box can reach: 0.3 to 0.7 on an axis gives cells 0 and 1, while
    // 0.5 to 1 gives cell 1 alone. Cells let in by rounding noise are dropped by Inside.
    const Cell lo = Cell(glm::floor(box.min + glm::vec3(0.5f)));
    const Cell hi = Cell(glm::ceil(box.max - glm::vec3(0.5f)));
    for (int x = lo.x; x <= hi.x; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int z = lo.z; z <= hi.z; ++z) {
                const Cell cell{x, y, z};
                if (IsSolid(cell) && Inside(box, CellBounds(cell))) return cell;
            }
        }
    }
    return std::nullopt;
}

// Asks IsExposed and not HasNode: the constructor puts covered faces into noFace_, and with
// HasNode they would no longer report their step to DerivedEdge.
const HalfStep* LevelGeometry::StepCovering(const Face& face) const {
    if (level_.steps.empty() || !IsExposed(face)) return nullptr;
    return StepInside(StandingBody(NodePosition(face), face.normal));
}

const HalfStep* LevelGeometry::StepInside(const Bounds& box, const HalfStep* except) const {
    for (const HalfStep& step : level_.steps) {
        // The exception is matched by address, so it must point to the element in the level's own
        // list; a copy would not be left out.
        if (&step != except && Inside(box, StepBounds(step))) return &step;
    }
    return nullptr;
}

// The author's edge goes before a way back, and that before the derived kind. Only a derived
// concave corner needs the further look at its other side.
CurveType LevelGeometry::EdgeKind(const Face& face, const Cell& direction) const {
    const auto it = edges_.find({face, direction});
    if (it != edges_.end()) return it->second;
    if (const auto back = WayBack(NodePosition(face), face.normal, direction)) return *back;
    const CurveType derived = DerivedEdge(face, direction);
    if (derived != CurveType::concave) return derived;
    // The other side of a concave corner: when its author made it something
    // else, this side closes, or the concave link at scene start would undo
    // the author's edge.
    const Face wall{face.cell + face.normal + direction, -direction};
    // For the top of (0, 0, 0) towards +x, the other side is the -x face of (1, 1, 0) with
    // direction -y.
    const auto other = edges_.find({wall, -face.normal});
    if (other != edges_.end() && other->second != CurveType::concave) return CurveType::none;
    return derived;
}

bool LevelGeometry::NodeAt(const glm::vec3& position, const Cell& up) const {
    const glm::vec3 doubled = position * 2.0f;
    const glm::vec3 rounded = glm::round(doubled);
    // Without this, a point off the half grid would be rounded onto a node: a height of 0.75
    // doubles to 1.5, rounds to 2 and would match a node at 1.
    if (glm::length(doubled - rounded) > 1e-3f) return false;
    return nodes_.count({Doubled(position), up}) > 0;
}

glm::vec3 LevelGeometry::StepNodePosition(const HalfStep& step) { return 0.5f * V(step.place); }

glm::vec3 LevelGeometry::StepCenter(const HalfStep& step) {
    return StepNodePosition(step) - 0.5f * Dimensions::HALF_STEP_SIZE * V(step.up);
}

// Rounds before the cast, which would cut 0.9999 down to 0. The face centre (0, 0.5, 0) becomes
// (0, 1, 0).
Cell LevelGeometry::Doubled(const glm::vec3& position) {
    const glm::vec3 d = glm::round(position * 2.0f);
    return {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.z)};
}

glm::vec3 LevelGeometry::NodePosition(const Face& face) { return V(face.cell) + 0.5f * V(face.normal); }

Cell LevelGeometry::NodeForward(const Cell& normal) {
    // Floors and ceilings face +z; walls face up the wall.
    return normal.y != 0 ? Cell{0, 0, 1} : Cell{0, 1, 0};
}

glm::quat LevelGeometry::NodeRotation(const Cell& normal) {
    return Platform::Math::LookRotation(V(NodeForward(normal)), V(normal));
}

// For a floor this gives +z, +x, -z, -x; for a wall facing +x it gives +y, +z, -y, -z. The normal
// must be a unit axis.
std::array<Cell, 4> LevelGeometry::EdgeDirections(const Cell& normal) {
    const Cell forward = NodeForward(normal);
    const glm::vec3 right = glm::cross(V(normal), V(forward));  // left-handed: up x forward = right
    const Cell r{static_cast<int>(std::lround(right.x)), static_cast<int>(std::lround(right.y)),
                 static_cast<int>(std::lround(right.z))};
    return {forward, r, -forward, -r};
}

std::optional<glm::vec3> LevelGeometry::PathEnd(const Face& face, const Cell& direction, CurveType kind) {
    return PathEnd(NodePosition(face), face.normal, direction, kind);
}

// Must agree with PathEnd kind by kind: going over the edge of a floor towards +x ends on the +x
// side, so up becomes +x.
Cell LevelGeometry::PathEndUp(const Cell& up, const Cell& direction, CurveType kind) {
    const glm::vec3 r = glm::cross(V(up), V(direction));
    const Cell right{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                     static_cast<int>(std::lround(r.z))};
    switch (kind) {
        case CurveType::convex:
            return direction;
        case CurveType::concave:
            return -direction;
        case CurveType::twistClockwise:
            return right;
        case CurveType::twistCounterClockwise:
            return -right;
        default:
            return up;  // the stairs keep the way up
    }
}

// Only computes the offset and does not check that a node is there; AddWayBack does that with
// NodeAt. From (0, 0.5, 0) towards +x, convex ends at (0.5, 0, 0), the side of the same cell, and
// concave at (0.5, 1, 0), the side of cell (1, 1, 0).
std::optional<glm::vec3> LevelGeometry::PathEnd(const glm::vec3& start, const Cell& up, const Cell& direction,
                                                CurveType kind) {
    const glm::vec3 p = start;
    const glm::vec3 f = V(direction);
    const glm::vec3 u = V(up);
    const glm::vec3 r = glm::cross(u, f);
    switch (kind) {
        case CurveType::convex:
            return p + 0.5f * f - 0.5f * u;
        case CurveType::concave:
            return p + 0.5f * f + 0.5f * u;
        // A twist ends on the side of the cell two ahead. From (0, 0.5, 0) towards +x, r is -z and
        // the end is (2, 0, -0.5), where PathEndUp gives -z.
        case CurveType::twistClockwise:
            return p + 2.0f * f + 0.5f * r - 0.5f * u;
        case CurveType::twistCounterClockwise:
            return p + 2.0f * f - 0.5f * r - 0.5f * u;
        case CurveType::stairsUpwards:
            return p + f + u;
        case CurveType::stairsDownwards:
            return p + f - u;
        case CurveType::stairsFromLeftSide:
            return p + 0.5f * f + 0.5f * r - u;
        case CurveType::stairsFromRightSide:
            return p + 0.5f * f - 0.5f * r - u;
        case CurveType::stairsFromCenterLeft:
            return p + 0.5f * r - 0.5f * u;
        case CurveType::stairsFromCenterRight:
            return p - 0.5f * r - 0.5f * u;
        case CurveType::stairsFromCenter:
            return p + 0.5f * f - 0.5f * u;
        case CurveType::stairsFromCenterBackwards:
            return p - 0.5f * f - 0.5f * u;
        case CurveType::stairsFromCenterUpwards:
            return p + 0.5f * f + 0.5f * u;
        case CurveType::normal:
        case CurveType::none:
            break;
    }
    return std::nullopt;
}

}  // namespace Plenara
