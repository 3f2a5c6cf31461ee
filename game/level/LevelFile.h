#pragma once
// A level as its author writes it: blocks on the integer grid in layers, and a
// few lines for what the geometry cannot tell (the start, the goal, tiles,
// edge kinds other than the derived ones). The format is documented in
// docs/level-format.md. Parsing checks everything a level needs before any
// object is built, and names the file, the line and the fault.

#include "game/walk/CurveType.h"
#include "platform/core/Fault.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Plenara {

using Cell = glm::ivec3;

struct CellLess {
    bool operator()(const Cell& a, const Cell& b) const { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }
};

// One face of a cell, named by the cell and the face's outward normal (a unit
// grid axis).
struct Face {
    Cell cell{0};
    Cell normal{0, 1, 0};
    bool operator==(const Face&) const = default;
};

struct FaceLess {
    bool operator()(const Face& a, const Face& b) const {
        CellLess less;
        if (less(a.cell, b.cell)) return true;
        if (less(b.cell, a.cell)) return false;
        return less(a.normal, b.normal);
    }
};

enum class CellKind { Block, Stairs, Box };

struct StairsOrientation {
    Cell up{0, 1, 0};
    Cell right{1, 0, 0};
    int line = 0;
};

struct EdgeOverride {
    Face face;
    Cell direction{0};  // in the face's plane
    CurveType kind = CurveType::normal;
    int line = 0;
};

struct FaceMark {
    Face face;
    int line = 0;
};

// A half step: a block half a block on each side whose top carries a walk
// node at a point of the half grid, for the stairs whose paths end between
// the faces. `place` is that point in halves (the node sits at place / 2);
// the step fills the half-block cube under it, against `up`.
struct HalfStep {
    Cell place{0};
    Cell up{0, 1, 0};
    int line = 0;
};

struct Decoration {
    std::string name;
    glm::vec3 position{0.0f};
    int line = 0;
};

struct LevelDescription {
    std::string source;  // file name used in messages
    std::string title;
    std::map<Cell, CellKind, CellLess> cells;
    std::map<Cell, StairsOrientation, CellLess> stairs;
    FaceMark start;
    Cell startFacing{0, 0, 1};
    FaceMark goal;
    std::vector<FaceMark> flips;
    std::vector<FaceMark> walkThrough;
    std::vector<FaceMark> noFace;
    std::vector<EdgeOverride> edges;
    std::vector<HalfStep> steps;
    // Edges of half steps: `face.cell` is the step's place in halves, `face.normal` its up.
    std::vector<EdgeOverride> stepEdges;
    std::vector<Decoration> decorations;
    // The fewest swipes that pass the level (0: not given), and its line.
    int par = 0;
    int parLine = 0;
    // The camera the level opens with (a 'camera' line): its distance on a
    // portrait screen (0: the game's table) and how far its pivot sits from
    // the creature towards the level's centre, 0 on the creature to 1 on the
    // centre.
    float cameraDistance = 0.0f;
    float cameraAround = 0.0f;
    int cameraLine = 0;
    // The mechanics the level's idea rests on: without them it cannot be passed.
    bool needsBox = false;
    bool needsFlip = false;
    // The level cannot be passed without a swipe that ends farther from the
    // diamond than it began: the way to it starts by going away.
    bool needsDetour = false;
    // Nor without pushing a box back the way its last push took it.
    bool needsPushback = false;
    // The one-time cards the level brings (LevelCards), in the order they show.
    std::vector<std::string> cards;

    bool IsSolid(const Cell& c) const;  // a block or a stairs block; boxes move, so they are not
    std::optional<CellKind> KindAt(const Cell& c) const;
    const HalfStep* StepAt(const Cell& place) const;
};

class LevelFile {
public:
    // Limits (docs/limits.md): the level's box on each axis, the cells that
    // hold something, decorations, half steps, and the file itself.
    static constexpr int MAX_EXTENT = 64;
    static constexpr std::size_t MAX_CELLS = 4096;
    static constexpr std::size_t MAX_DECORATIONS = 256;
    static constexpr std::size_t MAX_HALF_STEPS = 512;
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

    // Parses and checks a level. Returns no fault, or one in `source` at the
    // line it is on (line 0 names the file as a whole).
    static Platform::Fault Parse(const std::string& text, const std::string& source, LevelDescription& out);
    static Platform::Fault Load(const std::string& path, LevelDescription& out);

    // "+x", "-y", …: the six grid axes by name; nothing for another word.
    static std::optional<Cell> AxisFromName(const std::string& word);
    static std::string AxisName(const Cell& axis);
};

}  // namespace Plenara
