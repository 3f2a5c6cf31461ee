#include "game/art/LevelArt.h"

#include "game/Dimensions.h"
#include "game/Layers.h"
#include "game/art/BlockMesh.h"
#include "game/art/BlockShading.h"
#include "game/art/ContactShadows.h"
#include "game/art/CreatureAnimation.h"
#include "game/art/CreatureRig.h"
#include "game/art/Palette.h"
#include "game/art/PropMeshes.h"
#include "game/art/SeeThroughBlocks.h"
#include "game/level/BuiltLevel.h"
#include "game/level/LevelFile.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/EdgeDrop.h"
#include "game/walk/ObstacleProbe.h"
#include "game/walk/TriggerFootsteps.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace Plenara {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Material;
using Platform::Transform;
using Platform::Vector3;
namespace Math = Platform::Math;

glm::ivec3 CellOf(const Vector3& p) { return {Math::RoundToInt(p.x), Math::RoundToInt(p.y), Math::RoundToInt(p.z)}; }
// Doubled, so the half-block places of face centres are whole numbers.
glm::ivec3 HalfCellOf(const Vector3& p) { return CellOf(2.0f * p); }

using NodePlaces = std::set<glm::ivec3, CellLess>;  // HalfCellOf each node

// A place and a way up, doubled and rounded as HalfCellOf gives them.
struct PlaceLess {
    bool operator()(const std::pair<glm::ivec3, glm::ivec3>& a, const std::pair<glm::ivec3, glm::ivec3>& b) const {
        if (CellLess{}(a.first, b.first)) return true;
        if (CellLess{}(b.first, a.first)) return false;
        return CellLess{}(a.second, b.second);
    }
};

constexpr CurveDirection EDGES[] = {CurveDirection::forward, CurveDirection::right, CurveDirection::back,
                                    CurveDirection::left};

// Where the node one block on across `edge` would stand, on the same plane.
Vector3 NextNodePlace(const CenterPoint& node, CurveDirection edge) {
    const Transform& t = node.transform();
    return t.position() + t.rotation() * CenterPoint::LocalAxis(edge);
}

struct EdgeMark {
    const char* name = nullptr;
    std::shared_ptr<Platform::Mesh> mesh;  // none: the edge carries no mark
    // Sized to the face it lies on, where a twist's ribbon follows the
    // step's own path, which is the same from any face.
    bool keepsToTheFace = false;
    // A walk off the edge: which mark it gets depends on what lies below.
    bool isDrop = false;
};

// The edge a quarter turn round from `edge`, clockwise seen from above (EDGES' order).
CurveDirection EdgeRound(CurveDirection edge, std::size_t quarters) {
    const auto at = static_cast<std::size_t>(std::find(std::begin(EDGES), std::end(EDGES), edge) - std::begin(EDGES));
    return EDGES[(at + quarters) % std::size(EDGES)];
}

// The side a turning tread's edge sends the creature to, as one of the
// node's own edges; none for the other kinds.
CurveDirection TurnSide(const CenterPoint& node, CurveDirection edge) {
    switch (node.GetCurveType(edge)) {
        case CurveType::stairsFromCenterLeft:
        case CurveType::stairsFromLeftSide:
            return EdgeRound(edge, 1);
        case CurveType::stairsFromCenterRight:
        case CurveType::stairsFromRightSide:
            return EdgeRound(edge, 3);
        default:
            return CurveDirection::none;
    }
}

// Where on the tread an edge's turn arrow goes so that it crosses none of the
// others: two turning into the corner their edges share bend one late and one
// early; arrows that turn apart keep to their own edge's half.
PropMeshes::TurnRoom TurnRoomFor(const CenterPoint& node, CurveDirection edge) {
    const CurveDirection side = TurnSide(node, edge);
    if (side != CurveDirection::none && TurnSide(node, side) == edge) {
        return side == EdgeRound(edge, 1) ? PropMeshes::TurnRoom::insideCorner : PropMeshes::TurnRoom::outsideCorner;
    }
    for (CurveDirection other : EDGES) {
        if (other != edge && TurnSide(node, other) != CurveDirection::none) return PropMeshes::TurnRoom::ownHalf;
    }
    return PropMeshes::TurnRoom::wholeFace;
}

// A twist edge, a plain edge with no node ahead (the creature walks off into
// the drop below), or a turning tread's edge, which sends the creature to a
// side (or, the switchback, back) rather than where the swipe points.
EdgeMark MarkFor(const CenterPoint& node, CurveDirection edge, const NodePlaces& places) {
    const CurveType type = node.GetCurveType(edge);
    switch (type) {
        case CurveType::twistClockwise:
            return {"Twist Mark", PropMeshes::TwistMark(true)};
        case CurveType::twistCounterClockwise:
            return {"Twist Mark", PropMeshes::TwistMark(false)};
        // Half a block aside and half down: the arrow goes on down onto the
        // tread it lands on, seen beside a creature standing on this one.
        case CurveType::stairsFromCenterLeft:
        case CurveType::stairsFromCenterRight:
        case CurveType::stairsFromLeftSide:
        case CurveType::stairsFromRightSide: {
            const bool toTheRight = type == CurveType::stairsFromCenterLeft || type == CurveType::stairsFromLeftSide;
            const bool stepsDown = type == CurveType::stairsFromCenterLeft || type == CurveType::stairsFromCenterRight;
            return {"Turn Mark", PropMeshes::TurnMark(toTheRight, stepsDown, TurnRoomFor(node, edge)), true};
        }
        case CurveType::stairsFromCenterBackwards:
            return {"Turn Mark", PropMeshes::SwitchbackMark(), true};
        case CurveType::normal:
            if (places.count(HalfCellOf(NextNodePlace(node, edge)))) return {};
            return {"Drop Mark", PropMeshes::DropMark(), true, true};
        default:
            return {};
    }
}

void Tones(Material& m, const Color& top, const Color& front, const Color& side, const Color& bottom) {
    m.SetColor("_TopColor", top);
    m.SetColor("_FrontColor", front);
    m.SetColor("_SideColor", side);
    m.SetColor("_BottomColor", bottom);
}

std::shared_ptr<Material> Make(Platform::MaterialLibrary& library, const std::string& name, const std::string& shader) {
    return library.GetOrCreate(name, shader);
}

// A mark lying on a block face, drawn by the block shader with every tone
// white: its own colour, unshaded, fading into the sky with the face under it.
std::shared_ptr<Material> MarkMaterial(Platform::MaterialLibrary& library, const std::string& name,
                                       const Color& color) {
    std::shared_ptr<Material> m = Make(library, name, "Block");
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    Tones(*m, white, white, white, white);
    m->SetColor(color);
    m->SetFloat("_DoubleSided", 1.0f);
    return m;
}

Platform::MeshRenderer* Draw(GameObject& object, std::shared_ptr<Platform::Mesh> mesh,
                             std::shared_ptr<Material> material, bool isStatic = false) {
    auto* renderer = object.GetComponent<Platform::MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<Platform::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetStatic(isStatic);
    return renderer;
}

void Glow(GameObject& object, const std::shared_ptr<Material>& material, const Color& color, float size,
          bool billboard) {
    auto* sprite = object.AddComponent<Platform::SpriteRenderer>();
    sprite->SetSharedMaterial(material);
    sprite->shape = Platform::SpriteShape::Glow;
    sprite->color = color;
    sprite->size = Platform::Vector2(size);
    sprite->billboard = billboard;
}

class Dresser {
public:
    Dresser(Platform::Engine& engine) : engine_(engine), m_(LevelMaterials::In(engine.materials())) {}

    void RunOnCreature(const BuiltLevel::Creature& creature) { Creature(creature); }

    void Run(const BuiltLevel& level) {
        engine_.renderSettings().SetSkybox(m_.sky);
        Blocks(level);
        for (const BuiltLevel::Box& box : level.boxes) Box(box);
        for (const BuiltLevel::Flip& flip : level.flips) Flip(flip);
        SlideMarks();
        if (level.goal.object) Goal(level.goal);
        if (level.creature.object) Creature(level.creature);
        // One writer for the shared materials of the block shader.
        if (level.root) {
            auto* shading = level.root->AddComponent<BlockShading>();
            shading->pieceMaterials = {m_.block, m_.slide, m_.edge};
            shading->materials = {m_.box};
            DepthCues(level);
        }
    }

    // Drop, twist and turning edges look like any other edge from the blocks
    // alone, so each carries a mark pointing over it. Only the blocks' own nodes: a
    // box's nodes move with it and every edge of theirs walks off it.
    void EdgeMarks(const BuiltLevel& level) {
        std::vector<Node> nodes;
        std::vector<CenterPoint*> own;
        for (const BuiltLevel::Piece& p : level.pieces) {
            own.clear();
            p.object->GetComponentsInChildren<CenterPoint>(own, true);
            for (CenterPoint* point : own) nodes.push_back({point, p.isHalfStep ? Dimensions::HALF_STEP_SIZE : 1.0f});
        }
        NodePlaces places;
        for (const Node& node : nodes) places.insert(HalfCellOf(node.point->transform().position()));
        Landings landings;
        for (const Node& node : nodes) {
            for (CurveDirection edge : EDGES) {
                EdgeMark kind = MarkFor(*node.point, edge, places);
                if (!kind.mesh) continue;
                if (kind.isDrop) kind = DropOver(node, edge, nodes, level, landings);
                if (!kind.mesh) continue;
                // The meshes point over their +z edge.
                GameObject* mark = engine_.CreateObject(kind.name, &node.point->transform());
                mark->transform().SetLocalRotation(Math::LookRotation(CenterPoint::LocalAxis(edge), Math::Up));
                if (kind.keepsToTheFace) mark->transform().SetLocalScale(Vector3(node.faceWidth));
                Draw(*mark, std::move(kind.mesh), m_.edge, true);
            }
        }
    }

private:
    // What lets a player read the picture: a brightness step per layer, the
    // contact shadows, and the blocks that hide the creature seen through.
    void DepthCues(const BuiltLevel& level) {
        const std::vector<std::shared_ptr<Material>> drawn = {m_.block, m_.slide, m_.edge, m_.box};
        std::vector<glm::ivec3> cells;
        std::vector<SeeThroughBlocks::Occluder> blocks;
        for (const BuiltLevel::Piece& p : level.pieces) {
            cells.push_back(CellOf(p.object->transform().position()));
            blocks.push_back(DrawnExtent(*p.object, cells.back()));
        }
        const Platform::Vector4 bands = LayerBands(cells);
        for (const auto& material : drawn) material->SetVector("_LayerBands", bands);

        auto* shadows = level.root->AddComponent<ContactShadows>();
        shadows->materials = drawn;
        for (const BuiltLevel::Box& box : level.boxes) shadows->boxShadows.push_back(&box.shadow->transform());
        if (level.goal.object) {
            shadows->goal = &level.goal.object->transform();
            shadows->diamond = &level.goal.diamond->transform();
        }

        auto* seeThrough = level.root->AddComponent<SeeThroughBlocks>();
        seeThrough->materials = drawn;
        seeThrough->blocks = std::move(blocks);
        for (const BuiltLevel::Box& box : level.boxes) seeThrough->boxes.push_back(&box.object->transform());
        if (level.goal.diamond) seeThrough->diamond = &level.goal.diamond->transform();
    }

    // A block of the structure fills its cell; a half step or stairs block
    // what its own mesh draws.
    static SeeThroughBlocks::Occluder DrawnExtent(const GameObject& piece, const glm::ivec3& cell) {
        const auto* renderer = piece.GetComponent<Platform::MeshRenderer>();
        if (!renderer || !renderer->mesh()) return {Vector3(cell), Vector3(0.5f)};
        const Platform::Bounds local = renderer->mesh()->bounds();
        const Platform::Matrix4x4 toWorld = piece.transform().localToWorldMatrix();
        Vector3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                            (corner & 4) ? local.max.z : local.min.z);
            const Vector3 world(toWorld * Platform::Vector4(p, 1.0f));
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
        return {(low + high) * 0.5f, (high - low) * 0.5f};
    }

    // Each layer up a step brighter, the top but one at the blocks' own tone;
    // a tall level takes smaller steps so its lowest layer stays clear of the sky.
    static Platform::Vector4 LayerBands(const std::vector<glm::ivec3>& cells) {
        if (cells.empty()) return Platform::Vector4(0.0f);
        int low = cells.front().y, high = low;
        for (const glm::ivec3& c : cells) {
            low = std::min(low, c.y);
            high = std::max(high, c.y);
        }
        const float step = std::min(LAYER_STEP, LAYER_RANGE / static_cast<float>(std::max(high - low, 1)));
        return {static_cast<float>(high - 1), step, 1.0f - LAYER_RANGE, 1.0f + step};
    }
    static constexpr float LAYER_STEP = 0.07f;
    static constexpr float LAYER_RANGE = 0.32f;

    struct Node {
        CenterPoint* point;
        float faceWidth;  // of the face under it: a half step's top is half a block across
    };
    // Where landing marks already lie: one to a face however many drops reach it.
    using Landings = std::set<std::pair<glm::ivec3, glm::ivec3>, PlaceLess>;

    // The walk off the edge as the creature's own step finds it, against the
    // blocks alone (boxes move, and the creature is not in its own way): the
    // way down meets something, and the face it lands on gets a landing mark,
    // or it meets nothing and the edge gets the void's mark instead.
    EdgeMark DropOver(const Node& from, CurveDirection edge, const std::vector<Node>& nodes, const BuiltLevel& level,
                      Landings& landings) {
        const CenterPoint& start = *from.point;
        const Transform& t = start.transform();
        const Vector3 up = t.up();
        const Vector3 step = start.GetPath(t.rotation() * CenterPoint::LocalAxis(edge)).front().direction();
        const std::uint32_t blocks =
            Platform::LayerMask::AllLayers & ~(Layers::CharacterMask | Layers::PhysicsObjectMask);
        const EdgeDrop drop = EdgeDrop::Find(engine_.physics(), start, t.position(), up, step, blocks);
        if (drop.ontoItsOwnBlock) return {};  // no way over it: the creature stays on its node
        // Met by something on the way, the walk turns back: the edge is a wall.
        if (MeetsSomething(start, up, step, WayOf(t.position(), up, drop), blocks)) return {};
        if (!drop.ground) return {"Void Mark", PropMeshes::VoidMark(), true};
        const auto own =
            std::find_if(nodes.begin(), nodes.end(), [&drop](const Node& n) { return n.point == drop.landing; });
        if (own != nodes.end()) {
            const Transform& at = own->point->transform();
            if (landings.insert({HalfCellOf(at.position()), CellOf(at.up())}).second) {
                GameObject* mark = engine_.CreateObject("Landing Mark", &own->point->transform());
                mark->transform().SetLocalScale(Vector3(own->faceWidth));
                Draw(*mark, PropMeshes::LandingMark(), m_.edge, true);
            }
        } else if (level.root && landings.insert({HalfCellOf(*drop.ground), CellOf(up)}).second) {
            // Down onto a face with no node within reach: the creature comes
            // to rest where the way down meets it.
            GameObject* mark = engine_.CreateObject("Landing Mark", &level.root->transform());
            mark->transform().SetPositionAndRotation(*drop.ground, Math::LookRotation(Math::Normalized(step), up));
            Draw(*mark, PropMeshes::LandingMark(), m_.edge, true);
        }
        return {"Drop Mark", PropMeshes::DropMark(), true};
    }

    // The points the walk off the edge goes through, as the step lays them.
    static std::vector<Vector3> WayOf(const Vector3& from, const Vector3& up, const EdgeDrop& drop) {
        std::vector<Vector3> way{from, drop.edge};
        if (!drop.ground) {
            way.push_back(drop.edge - EdgeDrop::VOID_DEPTH * Math::Normalized(up));
            return way;
        }
        way.push_back(*drop.ground);
        if (drop.landing) way.push_back(drop.landing->transform().position());
        return way;
    }

    // Whether the creature's obstacle probe meets something along the way,
    // tried at short intervals as the walk's frames would.
    bool MeetsSomething(const CenterPoint& start, const Vector3& up, const Vector3& step,
                        const std::vector<Vector3>& way, std::uint32_t layers) {
        constexpr float INTERVAL = 0.05f;
        for (std::size_t i = 1; i < way.size(); ++i) {
            const float length = Math::Distance(way[i - 1], way[i]);
            const int samples = std::max(1, static_cast<int>(std::ceil(length / INTERVAL)));
            for (int k = 0; k <= samples; ++k) {
                const Vector3 at = Math::Lerp(way[i - 1], way[i], static_cast<float>(k) / static_cast<float>(samples));
                const Platform::BoxCollider* met = ObstacleProbe::Find(engine_.physics(), at, up, step, layers);
                if (met && ObstacleProbe::Stops(met->gameObject(), &start)) return true;
            }
        }
        return false;
    }

    // Walk-through faces carry a mark, or an ice field reads as plain floor.
    void SlideMarks() {
        for (CenterPoint* node : engine_.FindObjectsOfType<CenterPoint>(true)) {
            if (!node->walkThrough) continue;
            Draw(*engine_.CreateObject("Slide Mark", &node->transform()), PropMeshes::SlideMark(), m_.slide, true);
        }
    }

    // The blocks are drawn as one structure on the level's root, which
    // holds them all: faces that share a plane are merged across blocks.
    void Blocks(const BuiltLevel& level) {
        std::vector<glm::ivec3> cells;
        for (const BuiltLevel::Piece& p : level.pieces) {
            if (p.isStairs) {
                Draw(*p.object, PropMeshes::Stairs(), m_.block, true);
            } else if (p.isHalfStep) {
                Draw(*p.object, PropMeshes::HalfStep(p.riser), m_.block, true);
            } else {
                cells.push_back(CellOf(p.object->transform().localPosition()));
            }
        }
        if (!cells.empty() && level.root) Draw(*level.root, BlockMesh::Structure(cells), m_.block, true);
    }

    // The box's shadow is drawn by the faces under it (ContactShadows), from
    // its "shadow" child, which the box's own code lays along its gravity.
    void Box(const BuiltLevel::Box& box) {
        Draw(*box.model, PropMeshes::Box(), m_.box);
        GameObject* shadow = box.shadow;
        // Where the box's own code puts it when gravity points down: just
        // under the box, facing along the gravity.
        shadow->transform().SetLocalPosition({0.0f, -0.4f, 0.0f});
        shadow->transform().SetLocalRotation(Math::LookRotation(Math::Down, Math::Forward));
    }

    void Flip(const BuiltLevel::Flip& flip) {
        Draw(*flip.graphics, PropMeshes::FlipSign(), m_.flip);
        GameObject* glow = engine_.CreateObject("Glow", &flip.object->transform());
        glow->transform().SetLocalPosition({0.0f, 0.02f, 0.0f});
        glow->transform().SetLocalRotation(Math::AngleAxis(90.0f, Math::Right));
        Glow(*glow, m_.glow, Palette::FLIP_GLOW, 1.1f, false);
    }

    void Goal(const BuiltLevel::Goal& goal) {
        const Vector3 up = goal.object->transform().up();
        GameObject* diamond = goal.diamond;
        Draw(*diamond, PropMeshes::Diamond(), m_.goal);
        Glow(*engine_.CreateObject("Glow", &diamond->transform()), m_.glow, Palette::GOAL_GLOW, 1.4f, true);

        auto* sparkle =
            engine_.CreateObject("Sparkle", &diamond->transform())->AddComponent<Platform::ParticleSystem>();
        sparkle->SetSharedMaterial(m_.glow);
        sparkle->rateOverTime = 5.0f;
        sparkle->startLifetime = {1.4f, 2.2f};
        sparkle->startSpeed = {0.03f, 0.12f};
        sparkle->startSize = {0.04f, 0.07f};
        sparkle->startColor = Palette::GOAL_SPARK;
        sparkle->shapeRadius = 0.45f;
        sparkle->gravity = up * 0.12f;

        auto* burst = goal.particles->AddComponent<Platform::ParticleSystem>();
        burst->SetSharedMaterial(m_.glow);
        burst->playOnAwake = false;
        burst->looping = false;
        burst->duration = 0.1f;
        burst->rateOverTime = 0.0f;
        burst->burstCount = 48;
        burst->startLifetime = {0.6f, 1.2f};
        burst->startSpeed = {1.2f, 2.8f};
        burst->startSize = {0.05f, 0.11f};
        burst->endSize = 0.3f;
        burst->startColor = Palette::GOAL_SPARK;
        burst->gravity = -up * 2.5f;
        burst->drag = 1.5f;
    }

    void Creature(const BuiltLevel::Creature& creature) {
        GameObject* model = creature.model;
        auto* animator = model->AddComponent<Platform::Animator>();
        animator->SetController(CreatureAnimation::Controller());
        GameObject* body = engine_.CreateObject("Body", &model->transform());
        Draw(*body, PropMeshes::CreatureBody(), m_.creature);
        for (GameObject* eye : {creature.eyeLeft, creature.eyeRight}) Draw(*eye, PropMeshes::Eye(1.0f), m_.eye);
        // Behind the body, on the tail's own object where the creature has
        // one (it follows the creature and stays behind while it falls), on
        // the model otherwise; either way it turns with the creature.
        GameObject* holder = creature.tail ? creature.tail : model;
        GameObject* tail = engine_.CreateObject("Tail Mesh", &holder->transform());
        tail->transform().SetLocalPosition({0.0f, 0.1f, -0.2f});
        Draw(*tail, PropMeshes::Tail(), m_.creature);
        model->AddComponent<TriggerFootsteps>();
        auto* rig = model->AddComponent<CreatureRig>();
        rig->SetParts(&body->transform(), &tail->transform(), &creature.eyeLeft->transform(),
                      &creature.eyeRight->transform());

        auto* dust = creature.afterFallParticles->AddComponent<Platform::ParticleSystem>();
        dust->SetSharedMaterial(m_.dust);
        dust->playOnAwake = false;
        dust->looping = false;
        dust->duration = 0.1f;
        dust->rateOverTime = 0.0f;
        dust->burstCount = 14;
        dust->shape = Platform::EmitterShape::Hemisphere;
        dust->shapeRadius = 0.2f;
        dust->startLifetime = {0.35f, 0.6f};
        dust->startSpeed = {0.4f, 0.9f};
        dust->startSize = {0.06f, 0.12f};
        dust->endSize = 1.8f;
        dust->drag = 3.0f;
        dust->startColor = Palette::DUST;
    }

    Platform::Engine& engine_;
    LevelMaterials m_;
};

}  // namespace

LevelMaterials LevelMaterials::In(Platform::MaterialLibrary& library) {
    LevelMaterials m;
    m.sky = Make(library, "Level Sky", "Sky");
    m.sky->SetColor("_Color1", Palette::SKY_TOP);
    m.sky->SetColor("_Color2", Palette::SKY_MIDDLE);
    m.sky->SetColor("_Color3", Palette::SKY_BOTTOM);

    m.block = Make(library, "Block", "Block");
    Tones(*m.block, Palette::BLOCK_TOP, Palette::BLOCK_FRONT, Palette::BLOCK_SIDE, Palette::BLOCK_BOTTOM);
    m.box = Make(library, "Box", "Block");
    Tones(*m.box, Palette::BOX_TOP, Palette::BOX_FRONT, Palette::BOX_SIDE, Palette::BOX_BOTTOM);

    m.creature = Make(library, "Creature", "Lit");
    m.creature->SetColor(Palette::CREATURE);
    m.creature->SetColor("_RimColor", Palette::CREATURE_RIM);
    m.eye = Make(library, "Eye", "Lit");
    m.eye->SetColor("_EmissionColor", {0.05f, 0.05f, 0.08f, 1.0f});

    m.goal = Make(library, "Goal", "Lit");
    m.goal->SetColor(Palette::GOAL);
    m.goal->SetColor("_EmissionColor", Palette::GOAL_EMISSION);
    m.goal->SetColor("_RimColor", {0.5f, 0.9f, 0.8f, 1.0f});

    m.flip = Make(library, "Gravity Flip", "Unlit");
    m.flip->SetColor(Palette::FLIP);
    m.flip->SetFloat("_DoubleSided", 1.0f);
    // White, as the edge marks: the panel and its strokes carry their colours in their vertices.
    m.slide = MarkMaterial(library, "Slide Mark", {1.0f, 1.0f, 1.0f, 1.0f});
    // White: the drop and twist marks carry their colours in their vertices,
    // so both are drawn in one batch.
    m.edge = MarkMaterial(library, "Edge Mark", {1.0f, 1.0f, 1.0f, 1.0f});

    m.glow = Make(library, "Glow", "Shape");
    m.glow->SetBlend(Platform::BlendMode::Additive);
    m.glow->SetFloat("_Shape", static_cast<float>(static_cast<int>(Platform::SpriteShape::Glow)));
    m.dust = Make(library, "Dust", "Shape");
    m.dust->SetBlend(Platform::BlendMode::Transparent);
    return m;
}

void LevelArt::Dress(Platform::Engine& engine, const BuiltLevel& level) { Dresser(engine).Run(level); }

void LevelArt::MarkEdges(Platform::Engine& engine, const BuiltLevel& level) { Dresser(engine).EdgeMarks(level); }

void LevelArt::DressCreature(Platform::Engine& engine, Platform::GameObject& creature) {
    Transform& root = creature.transform();
    auto part = [&](const char* name, const Vector3& at) {
        if (Transform* found = root.Find(name)) return &found->gameObject();
        GameObject* made = engine.CreateObject(name, &root);
        made->transform().SetLocalPosition(at);
        return made;
    };
    const float eyeX = 0.5f * Dimensions::EYE_SPACING;
    BuiltLevel::Creature parts;
    parts.object = &creature;
    parts.model = part("Model", Vector3(0.0f));
    parts.afterFallParticles = part("AfterFallParticles", Vector3(0.0f));
    parts.eyeLeft = part("Eye.L", {-eyeX, Dimensions::HEAD_HEIGHT, Dimensions::EYE_FORWARD});
    parts.eyeRight = part("Eye.R", {eyeX, Dimensions::HEAD_HEIGHT, Dimensions::EYE_FORWARD});
    Dresser(engine).RunOnCreature(parts);
}

Platform::GameObject* LevelArt::MakeHintArrow(Platform::Engine& engine) {
    GameObject* arrow = engine.CreateObject("Hint Arrow");
    std::shared_ptr<Material> material = Make(engine.materials(), "Hint Arrow", "Unlit");
    material->SetColor(Palette::HINT_ARROW);
    material->SetFloat("_DoubleSided", 1.0f);
    Draw(*arrow, PropMeshes::HintArrow(), std::move(material));
    arrow->SetActive(false);
    return arrow;
}

}  // namespace Plenara
