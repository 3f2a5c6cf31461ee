#include "game/art/PropMeshes.h"

#include "game/Dimensions.h"
#include "game/art/BlockMesh.h"
#include "game/art/Palette.h"
#include "game/walk/CenterPoint.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace Plenara::PropMeshes {

namespace {

using Platform::MeshBuilder;
using Platform::Vector3;
namespace Math = Platform::Math;

std::shared_ptr<Platform::Mesh> Once(std::shared_ptr<Platform::Mesh>& slot,
                                     const std::function<void(MeshBuilder&)>& make) {
    if (!slot) {
        MeshBuilder builder;
        make(builder);
        slot = builder.Build();
    }
    return slot;
}

// A point of the twist ribbon, `along` steps into the game's own path of
// the step (fractions interpolate between its points).
struct RibbonPoint {
    Vector3 position;
    Vector3 normal;
    Vector3 across;  // unit, in the surface, at right angles to the walk
};

RibbonPoint RibbonAt(const std::vector<Plenara::PathPoint>& path, float along) {
    const float last = static_cast<float>(path.size() - 1);
    const float at = std::clamp(along, 0.0f, last);
    const auto k = std::min(static_cast<std::size_t>(at), path.size() - 2);
    const float f = at - static_cast<float>(k);
    RibbonPoint p;
    p.position = Math::LerpUnclamped(path[k].position, path[k + 1].position, f);
    p.normal = Math::Normalized(Math::LerpUnclamped(path[k].normal, path[k + 1].normal, f));
    p.across = Math::Normalized(Math::Cross(p.normal, path[k].direction()));
    return p;
}

// A chevron with its tip at `tip`, pointing along `towards`, its arms
// spread `reach` (half its span) along `across`: flat on whatever surface
// holds those two.
void AddChevron(MeshBuilder& b, const Vector3& tip, const Vector3& towards, const Vector3& across,
                float reach = 0.15f) {
    constexpr float sweep = 0.1f;  // how far its arms trail behind its tip
    constexpr float stroke = 0.05f;
    const Vector3 back = -stroke * towards;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 end = tip + side * reach * across - sweep * towards;
        b.AddQuad(end + back, tip + back, tip, end);
    }
}

// A stroke `half` wide each way along a line flat on a face.
void AddStroke(MeshBuilder& b, const std::vector<Vector3>& line, float half) {
    auto across = [&](std::size_t i) {
        const Vector3 along = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
        return glm::normalize(glm::cross(Math::Up, along)) * half;
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        b.AddQuad(line[i - 1] - across(i - 1), line[i] - across(i), line[i] + across(i), line[i - 1] + across(i - 1));
    }
}

// The turn arrows are read from the level's camera distance on a tread half
// a block across, against stone nearly as pale as their yellow: each is drawn
// twice, a darker outline a little wider and a little lower, then the yellow.
struct ArrowPaint {
    Platform::Color color;
    float lift;  // off the surface under it
    float grow;  // beyond the yellow's edge, each way
};
constexpr ArrowPaint ARROW_PAINTS[] = {{Palette::TURN_MARK_OUTLINE, 0.008f, 0.04f}, {Palette::TURN_MARK, 0.016f, 0.0f}};
constexpr float ARROW_HALF = 0.09f;  // half the yellow stroke's width
constexpr float HEAD_HALF = 0.22f;   // half the yellow head's width
constexpr float HEAD_LENGTH = 0.28f;

// Where a turn arrow's stroke lies on its face, across (`stem`, towards the
// side it turns to) and along (`shaft`, towards the edge swiped over).
struct TurnShape {
    float stem;    // the stem's line across
    float shaft;   // the sideways shaft's line along
    float from;    // where the stem starts along
    float radius;  // of the bend between them
};

TurnShape TurnShapeFor(TurnRoom room) {
    switch (room) {
        case TurnRoom::insideCorner:
            return {0.17f, 0.17f, -0.3f, 0.15f};
        case TurnRoom::outsideCorner:
            return {-0.17f, -0.17f, -0.42f, 0.15f};
        case TurnRoom::ownHalf:
            return {0.14f, 0.3f, 0.1f, 0.12f};
        case TurnRoom::wholeFace:
        default:
            return {0.0f, 0.03f, -0.3f, 0.18f};
    }
}

// A triangle grown by `grow` on every side: scaled about the centre of the
// circle inside it.
void AddGrownTriangle(MeshBuilder& b, const Vector3& p, const Vector3& q, const Vector3& r, float grow) {
    const float lp = glm::length(q - r), lq = glm::length(r - p), lr = glm::length(p - q);
    const float perimeter = lp + lq + lr;
    const Vector3 centre = (lp * p + lq * q + lr * r) / perimeter;
    const float inner = glm::length(glm::cross(q - p, r - p)) / perimeter;  // twice the area over the perimeter
    const float scale = (inner + grow) / inner;
    auto out = [&](const Vector3& v) { return centre + scale * (v - centre); };
    b.AddTriangle(out(p), out(q), out(r));
}

// A band `half` wide each way along z, through `run`'s points.
void AddBandAcrossZ(MeshBuilder& b, const std::vector<Vector3>& run, float half) {
    const Vector3 wide{0.0f, 0.0f, half};
    for (std::size_t i = 1; i < run.size(); ++i) {
        b.AddQuad(run[i - 1] - wide, run[i] - wide, run[i] + wide, run[i - 1] + wide);
    }
}

void AddTurnArrow(MeshBuilder& b, const ArrowPaint& paint, const TurnShape& shape, float side, bool stepsDown) {
    constexpr int ARC = 8;
    constexpr float headTip = 0.4f;  // its outline kept to the face, short of its bevel
    const float lift = paint.lift;
    auto at = [&](float across, float along, float y = 0.0f) { return Vector3{side * across, lift + y, along}; };
    b.SetColor(paint.color);
    // The stroke's middle line: up the stem, then a quarter circle round to
    // the side and the shaft on towards that side.
    std::vector<Vector3> line{at(shape.stem, shape.from - paint.grow)};
    for (int i = 0; i <= ARC; ++i) {
        const float a = 0.5f * Math::PI * static_cast<float>(i) / static_cast<float>(ARC);
        line.push_back(at(shape.stem + shape.radius * (1.0f - std::cos(a)),
                          shape.shaft - shape.radius + shape.radius * std::sin(a)));
    }
    const float bent = shape.stem + shape.radius;
    // On this face, the head ends short of the side edge, shortened (over
    // the bend's end if need be) where the bend comes near that edge.
    float headFrom = std::min(std::max(bent, headTip - HEAD_LENGTH), headTip - 0.6f * HEAD_LENGTH);
    float headTo = headTip;
    float headY = 0.0f;
    if (stepsDown) {
        // Over the side edge, down the side and the head on the lower face
        // at its edge, where a creature standing on this face hides none of it
        // and clear of that face's own arrow.
        line.push_back(at(0.5f + lift, shape.shaft));
        AddStroke(b, line, ARROW_HALF + paint.grow);
        const float edge = side * (0.5f + lift);
        AddBandAcrossZ(b, {{edge, lift, shape.shaft}, {edge, lift - 1.0f, shape.shaft}}, ARROW_HALF + paint.grow);
        headFrom = 0.5f + lift;
        headTo = headFrom + HEAD_LENGTH;
        headY = -1.0f;
    } else {
        if (headFrom > bent) line.push_back(at(headFrom, shape.shaft));
        AddStroke(b, line, ARROW_HALF + paint.grow);
    }
    AddGrownTriangle(b, at(headFrom, shape.shaft - HEAD_HALF, headY), at(headTo, shape.shaft, headY),
                     at(headFrom, shape.shaft + HEAD_HALF, headY), paint.grow);
}

void AddSwitchbackArrow(MeshBuilder& b, const ArrowPaint& paint) {
    constexpr float radius = 0.19f;
    constexpr float bend = 0.05f;  // where the stem turns over
    constexpr int ARC = 12;
    const float lift = paint.lift;
    b.SetColor(paint.color);
    // Up the stem towards the edge, over in a half circle, and back.
    std::vector<Vector3> line{{-radius, lift, -0.3f - paint.grow}};
    for (int i = 0; i <= ARC; ++i) {
        const float a = Math::PI * static_cast<float>(i) / static_cast<float>(ARC);
        line.push_back({-radius * std::cos(a), lift, bend + radius * std::sin(a)});
    }
    constexpr float headFrom = -0.12f;
    line.push_back({radius, lift, headFrom});
    AddStroke(b, line, ARROW_HALF + paint.grow);
    // The head's tip second, for whoever looks for it.
    AddGrownTriangle(b, {radius - HEAD_HALF, lift, headFrom}, {radius, lift, headFrom - HEAD_LENGTH},
                     {radius + HEAD_HALF, lift, headFrom}, paint.grow);
}

// A chevron flat on a face, pointing along +z with its tip at `tip`: kept
// between a walk-through face's strokes in the middle and the bevel at the edge.
void AddEdgeChevron(MeshBuilder& b, float tip, float reach = 0.15f) {
    constexpr float lift = 0.012f;
    AddChevron(b, {0.0f, lift, tip}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, reach);
}

}  // namespace

std::shared_ptr<Platform::Mesh> Stairs() {
    static std::shared_ptr<Platform::Mesh> mesh;
    // The two steps as the colliders lay them out.
    return Once(mesh, [](MeshBuilder& b) {
        BlockMesh::AddBevelBox(b, Dimensions::STAIRS_HIGH_STEP_CENTER, Dimensions::STAIRS_HIGH_STEP_SIZE,
                               BlockMesh::BEVEL);
        BlockMesh::AddBevelBox(b, Dimensions::STAIRS_LOW_STEP_CENTER, Dimensions::STAIRS_LOW_STEP_SIZE,
                               BlockMesh::BEVEL);
    });
}

std::shared_ptr<Platform::Mesh> HalfStep(const glm::ivec3& riser) {
    // One for the tread alone, one for each way its riser may hang.
    static std::shared_ptr<Platform::Mesh> meshes[7];
    const int axis = riser.x != 0 ? 0 : riser.y != 0 ? 1 : riser.z != 0 ? 2 : 3;
    const int sign = riser.x + riser.y + riser.z > 0 ? 1 : 0;
    // A small block where its collider is, bevelled as the blocks are; the
    // riser is drawn only (nothing stands there), one box with the tread so
    // no seam shows and no triangle is added.
    return Once(meshes[axis == 3 ? 6 : 2 * axis + sign], [riser](MeshBuilder& b) {
        const Vector3 down(riser);
        const float edge = Dimensions::HALF_STEP_SIZE;
        BlockMesh::AddBevelBox(b, 0.5f * edge * down, Vector3(edge) + edge * glm::abs(down), BlockMesh::BEVEL);
    });
}

std::shared_ptr<Platform::Mesh> Box() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        BlockMesh::AddBevelBox(b, Vector3(0.0f), Vector3(0.9f), 0.09f);
        // A slightly darker inset panel on every face, just proud of it.
        b.SetColor(Palette::BOX_PANEL);
        const Vector3 normals[] = {Math::Right, Math::Left, Math::Up, Math::Down, Math::Forward, Math::Back};
        for (const Vector3& n : normals) b.AddFace(n * 0.4515f, n, 0.56f, 0.56f);
    });
}

std::shared_ptr<Platform::Mesh> CreatureBody() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        b.SetColor(Palette::CREATURE);
        b.AddSphere({0.0f, 0.3f, 0.0f}, {0.27f, 0.28f, 0.26f}, 20, 14);
        // Two small feet and two soft ears.
        b.AddSphere({-0.11f, 0.05f, 0.05f}, {0.08f, 0.05f, 0.1f}, 10, 6);
        b.AddSphere({0.11f, 0.05f, 0.05f}, {0.08f, 0.05f, 0.1f}, 10, 6);
        for (float side : {-1.0f, 1.0f}) {
            b.SetTransform(
                Math::TRS({side * 0.13f, 0.5f, -0.02f}, Math::AngleAxis(side * -22.0f, Math::Forward), Vector3(1.0f)));
            b.AddCylinder(Vector3(0.0f), 0.14f, 0.07f, 0.0f, 10);
        }
    });
}

std::shared_ptr<Platform::Mesh> Eye(float scale) {
    static std::map<float, std::shared_ptr<Platform::Mesh>> meshes;
    return Once(meshes[scale], [scale](MeshBuilder& b) {
        b.SetTransform(Math::TRS(Vector3(0.0f), Math::Identity(), Vector3(scale)));
        b.SetColor(Palette::EYE);
        b.AddSphere(Vector3(0.0f), {0.05f, 0.064f, 0.032f}, 12, 8);
        b.SetColor(Palette::EYE_GLINT);
        b.AddSphere({0.014f, 0.022f, 0.026f}, Vector3(0.014f), 8, 6);
    });
}

std::shared_ptr<Platform::Mesh> Tail() {
    static std::shared_ptr<Platform::Mesh> mesh;
    // Beads shrinking along a curl that rises behind the creature, the tip in the goal's mint.
    return Once(mesh, [](MeshBuilder& b) {
        constexpr int BEADS = 7;
        for (int i = 0; i < BEADS; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(BEADS - 1);
            const float angle = t * 2.2f;
            const Vector3 p{0.0f, 0.02f + 0.16f * (1.0f - std::cos(angle)), -0.04f - 0.16f * std::sin(angle)};
            b.SetColor(i == BEADS - 1 ? Palette::GOAL : Palette::CREATURE);
            b.AddSphere(p, Vector3(Math::Lerp(0.06f, 0.035f, t)), 10, 6);
        }
    });
}

std::shared_ptr<Platform::Mesh> Diamond() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) { b.AddGem(Vector3(0.0f), 0.2f, 0.28f, 0.3f, 6); });
}

std::shared_ptr<Platform::Mesh> FlipSign() {
    static std::shared_ptr<Platform::Mesh> mesh;
    // A ring with two chevrons, flat on the face just above it.
    return Once(mesh, [](MeshBuilder& b) {
        constexpr float lift = 0.012f;
        b.AddRing({0.0f, lift, 0.0f}, 0.30f, 0.37f, 40);
        for (float side : {-1.0f, 1.0f}) {
            const float z = side * 0.05f;
            const float tip = side * 0.2f;
            b.AddTriangle({-0.14f, lift, z}, {0.0f, lift, tip}, {0.0f, lift, tip - side * 0.08f});
            b.AddTriangle({0.0f, lift, tip}, {0.14f, lift, z}, {0.0f, lift, tip - side * 0.08f});
        }
    });
}

std::shared_ptr<Platform::Mesh> HintArrow() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        constexpr float lift = 0.02f;
        // The head, then the stem as two triangles.
        b.AddTriangle({-0.22f, lift, 0.02f}, {0.0f, lift, 0.3f}, {0.22f, lift, 0.02f});
        b.AddTriangle({-0.08f, lift, -0.28f}, {-0.08f, lift, 0.02f}, {0.08f, lift, 0.02f});
        b.AddTriangle({-0.08f, lift, -0.28f}, {0.08f, lift, 0.02f}, {0.08f, lift, -0.28f});
    });
}

std::shared_ptr<Platform::Mesh> SlideMark() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        constexpr float panelLift = 0.008f;
        constexpr float lift = 0.014f;
        constexpr float panel = 0.39f;  // half the panel's width, inside the bevel
        b.SetColor(Palette::SLIDE_PANEL);
        b.AddQuad({-panel, panelLift, -panel}, {-panel, panelLift, panel}, {panel, panelLift, panel},
                  {panel, panelLift, -panel});
        b.SetColor(Palette::SLIDE_STROKE);
        constexpr float half = 0.035f;  // half a stroke's width
        for (float offset : {-0.18f, 0.0f, 0.18f}) {
            const Vector3 from{offset - 0.12f, lift, -0.12f};
            const Vector3 to{offset + 0.12f, lift, 0.12f};
            const Vector3 across{half, 0.0f, -half};
            b.AddQuad(from - across, to - across, to + across, from + across);
        }
    });
}

std::shared_ptr<Platform::Mesh> DropMark() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        b.SetColor(Palette::DROP_MARK);
        // A creature standing on the face hides its middle, and over a far
        // edge the side below faces away: the chevron at the edge spreads its
        // arms out to either side of the creature, ...
        AddEdgeChevron(b, 0.42f, 0.34f);
        AddEdgeChevron(b, 0.29f);
        // ... and the row goes on over the edge and down the side below it,
        // clear of the bevel, seen over a near or side edge.
        constexpr float lift = 0.012f;
        for (float depth : {0.22f, 0.35f}) {
            AddChevron(b, {0.0f, -depth, 0.5f + lift}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        }
    });
}

std::shared_ptr<Platform::Mesh> VoidMark() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        b.SetColor(Palette::VOID_MARK);
        constexpr float lift = 0.012f;
        constexpr float stroke = 0.06f;
        // The drop's wide chevron at the edge, its arms broken off short of the tip, ...
        constexpr float tip = 0.42f, reach = 0.34f, sweep = 0.1f, gap = 0.3f;
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 end{side * reach, lift, tip - sweep};
            const Vector3 inner{side * reach * gap, lift, tip - sweep * gap};
            const Vector3 back{0.0f, 0.0f, -stroke};
            b.AddQuad(end + back, inner + back, inner, end);
        }
        // ... and a cross on the side below the edge, clear of the bevel: nothing below.
        constexpr float depth = 0.3f, arm = 0.13f, half = 0.035f;
        const float z = 0.5f + lift;
        for (float slope : {-1.0f, 1.0f}) {
            const Vector3 from{-arm, -depth - slope * arm, z};
            const Vector3 to{arm, -depth + slope * arm, z};
            const Vector3 across = half * glm::normalize(Vector3{-slope, 1.0f, 0.0f});
            b.AddQuad(from - across, to - across, to + across, from + across);
        }
    });
}

std::shared_ptr<Platform::Mesh> LandingMark() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        constexpr float lift = 0.012f;
        b.SetColor(Palette::LANDING_MARK);
        // Wide enough to show round a creature that has landed in its middle.
        b.AddRing({0.0f, lift, 0.0f}, 0.315f, 0.37f, 40);
        for (const Vector3 in : {Math::Forward, Math::Back, Math::Right, Math::Left}) {
            const Vector3 across = glm::cross(Math::Up, in);
            const Vector3 tip = -0.24f * in + Vector3(0.0f, lift, 0.0f);
            b.AddTriangle(tip - 0.08f * in + 0.06f * across, tip, tip - 0.08f * in - 0.06f * across);
        }
    });
}

std::shared_ptr<Platform::Mesh> TurnMark(bool toTheRight, bool stepsDown, TurnRoom room) {
    static std::shared_ptr<Platform::Mesh> meshes[2][2][4];
    const auto roomIndex = static_cast<std::size_t>(room);
    return Once(meshes[toTheRight ? 1 : 0][stepsDown ? 1 : 0][roomIndex],
                [toTheRight, stepsDown, room](MeshBuilder& b) {
                    const TurnShape shape = TurnShapeFor(room);
                    const float side = toTheRight ? 1.0f : -1.0f;
                    for (const ArrowPaint& paint : ARROW_PAINTS) AddTurnArrow(b, paint, shape, side, stepsDown);
                });
}

std::shared_ptr<Platform::Mesh> SwitchbackMark() {
    static std::shared_ptr<Platform::Mesh> mesh;
    return Once(mesh, [](MeshBuilder& b) {
        for (const ArrowPaint& paint : ARROW_PAINTS) AddSwitchbackArrow(b, paint);
    });
}

std::shared_ptr<Platform::Mesh> TwistMark(bool clockwise) {
    static std::shared_ptr<Platform::Mesh> meshes[2];
    return Once(meshes[clockwise ? 1 : 0], [clockwise](MeshBuilder& b) {
        // Laid along the game's own path of the step, so it rolls the way the
        // creature will; `along` counts the path's points (five to a block).
        const std::vector<Plenara::PathPoint>& path = Plenara::CenterPoint::LocalPath(
            Plenara::CurveDirection::forward,
            clockwise ? Plenara::CurveType::twistClockwise : Plenara::CurveType::twistCounterClockwise);
        constexpr float lift = 0.04f;  // off the twisting surface, which dips into the block before the edge
        auto at = [&](float along, float across) {
            const RibbonPoint p = RibbonAt(path, along);
            return p.position + p.normal * lift + p.across * across;
        };
        // Unlit, so the roll shows as shade: the further a part has turned
        // from the face, the darker.
        auto shade = [&](float along) {
            const float facing = Math::Dot(RibbonAt(path, along).normal, Math::Up);
            const float light = Math::Lerp(0.6f, 1.0f, facing);
            const Platform::Color& c = Palette::TWIST_MARK;
            b.SetColor({c.r * light, c.g * light, c.b * light, c.a});
        };
        auto strip = [&](float from, float to, float halfWidth) {
            shade(0.5f * (from + to));
            b.AddQuad(at(from, -halfWidth), at(to, -halfWidth), at(to, halfWidth), at(from, halfWidth));
        };
        // The drop's chevron on the face, in the twist's colour, ...
        b.SetColor(Palette::TWIST_MARK);
        AddEdgeChevron(b, 0.36f);
        // The far face spans 7.5 to 12.5 along the path: the head lies on it,
        // short of its middle, where the creature will stand.
        constexpr float tail = 1.8f, neck = 8.0f, tip = 9.2f, step = 0.6f;
        // ... a thin spine from its tip over the edge, ...
        for (float a = tail; a < neck - 1e-3f; a += step) strip(a, std::min(a + step, neck), 0.022f);
        // ... rungs across it once clear of the block, turning with the surface, ...
        for (float a : {3.0f, 4.4f, 5.8f, 7.2f}) strip(a - 0.18f, a + 0.18f, 0.17f);
        // ... and a head pointing on to where the step lands.
        shade(neck);
        b.AddTriangle(at(neck, -0.17f), at(tip, 0.0f), at(neck, 0.17f));
    });
}

}  // namespace Plenara::PropMeshes
