#pragma once
// What the grid of a level tells: which faces carry a walk node, how each
// edge of such a face bends, where a step over an edge of a given kind ends,
// and how a node on a face is turned.

#include "game/level/LevelFile.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Plenara {

class LevelGeometry {
public:
    explicit LevelGeometry(const LevelDescription& level);

    // A face of a block or stairs block that is open to the air, not marked
    // "noface" and not so close to a half step that the creature standing on
    // it would be inside the step. Boxes move, so a face under a box still
    // has a node.
    bool HasNode(const Face& face) const;
    bool IsExposed(const Face& face) const;
    // Flat continuation, concave corner or convex edge, from the blocks alone.
    CurveType DerivedEdge(const Face& face, const Cell& direction) const;
    // The author's kind where one is given, else the derived one.
    CurveType EdgeKind(const Face& face, const Cell& direction) const;
    // Whether some walk node (on a block face, a stairs face or a half step)
    // sits at this point standing this way up.
    bool NodeAt(const glm::vec3& position, const Cell& up) const;
    // The edge of a half step's node: the author's kind where one is given,
    // else the way back of a straight flight that lands on it, else a flat
    // continuation onto a node one block ahead, else no way.
    CurveType StepEdgeKind(const HalfStep& step, const Cell& direction) const;

    // An axis-aligned box of world space.
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    static Bounds CellBounds(const Cell& cell);
    static Bounds StepBounds(const HalfStep& step);
    // Where the creature's body is while it stands on a node there.
    static Bounds StandingBody(const glm::vec3& position, const Cell& up);
    // The first block or stairs block, or the first half step other than
    // `except`, whose inside the box reaches into (touching is not).
    std::optional<Cell> BlockInside(const Bounds& box) const;
    const HalfStep* StepInside(const Bounds& box, const HalfStep* except = nullptr) const;
    // Whether the half-block cube under a step may be drawn filled, so that
    // the step and the tread half a block lower beside it read as one stair:
    // there is such a tread, and the filling is clear of every block, every
    // other step and the creature standing on any node.
    bool HasRiser(const HalfStep& step) const;
    static Bounds RiserBounds(const HalfStep& step);
    // The half step that takes the node of an exposed face, if one does.
    const HalfStep* StepCovering(const Face& face) const;

    // The world position where the path over an edge of this kind ends;
    // nothing for kinds whose step the creature finds by itself (normal, none).
    static std::optional<glm::vec3> PathEnd(const Face& face, const Cell& direction, CurveType kind);
    static std::optional<glm::vec3> PathEnd(const glm::vec3& start, const Cell& up, const Cell& direction,
                                            CurveType kind);
    // The way up of the creature at the end of that path.
    static Cell PathEndUp(const Cell& up, const Cell& direction, CurveType kind);
    static glm::vec3 StepNodePosition(const HalfStep& step);
    static glm::vec3 StepCenter(const HalfStep& step);
    static glm::vec3 NodePosition(const Face& face);
    // The node's frame: up along the face normal, forward along a fixed axis of its plane.
    static Cell NodeForward(const Cell& normal);
    static glm::quat NodeRotation(const Cell& normal);
    // The four in-plane axes of a face, in the order forward, right, back, left of its node.
    static std::array<Cell, 4> EdgeDirections(const Cell& normal);

    static constexpr std::array<Cell, 6> AXES = {Cell{1, 0, 0},  Cell{-1, 0, 0}, Cell{0, 1, 0},
                                                 Cell{0, -1, 0}, Cell{0, 0, 1},  Cell{0, 0, -1}};

    // A solid cell: a block or a stairs block (boxes move, so they are not).
    bool IsSolid(const Cell& cell) const;

private:
    static Cell Doubled(const glm::vec3& position);
    // A straight flight goes both ways: the node an author's flight down
    // (or up) lands on leads back up (or down) onto the node it came from.
    void AddWayBack(const EdgeOverride& edge, const glm::vec3& start);
    std::optional<CurveType> WayBack(const glm::vec3& position, const Cell& up, const Cell& direction) const;
    // Where a cell inside the level's box sits in solid_.
    std::size_t Index(const Cell& cell) const;

    const LevelDescription& level_;
    // Solid cells as a dense box around the level, one byte a cell: the
    // builder asks about neighbours many times per face.
    Cell gridMin_{0};
    Cell gridSize_{0};
    std::vector<unsigned char> solid_;
    std::set<Face, FaceLess> noFace_;
    struct EdgeLess {
        bool operator()(const std::pair<Face, Cell>& a, const std::pair<Face, Cell>& b) const {
            if (FaceLess{}(a.first, b.first)) return true;
            if (FaceLess{}(b.first, a.first)) return false;
            return CellLess{}(a.second, b.second);
        }
    };
    std::map<std::pair<Face, Cell>, CurveType, EdgeLess> edges_;
    // The ways back of straight flights, keyed by the landing node (its
    // place doubled and its way up) and the direction back.
    std::map<std::pair<Face, Cell>, CurveType, EdgeLess> waysBack_;
    // Every walk node as its place doubled (so half-block places are
    // integers) and its way up.
    struct NodeLess {
        bool operator()(const std::pair<Cell, Cell>& a, const std::pair<Cell, Cell>& b) const {
            if (CellLess{}(a.first, b.first)) return true;
            if (CellLess{}(b.first, a.first)) return false;
            return CellLess{}(a.second, b.second);
        }
    };
    std::set<std::pair<Cell, Cell>, NodeLess> nodes_;
};

}  // namespace Plenara
