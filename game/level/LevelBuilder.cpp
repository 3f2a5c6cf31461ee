/*
 * Turns a level description into scene objects: the game and camera, the solid pieces with
 * colliders and walk nodes, the boxes, flips, goal and creature. SceneAssembler creates them in
 * one pass, asks LevelGeometry which faces carry nodes and what lies at their edges, and records
 * in a BuiltLevel the objects that LevelArt works on. Dressing happens inside the same creation
 * batch as the assembly, while edges are marked after that batch has closed. Loading from a path
 * parses the file first and creates nothing if that fails.
 */
#include "game/level/LevelBuilder.h"

#include "game/Dimensions.h"
#include "game/Layers.h"
#include "game/art/LevelArt.h"
#include "game/boxes/PhysicsObject.h"
#include "game/boxes/Stairs.h"
#include "game/controls/KeyboardControls.h"
#include "game/level/BuiltLevel.h"
#include "game/level/Game.h"
#include "game/level/LevelGeometry.h"
#include "game/pieces/Goal.h"
#include "game/pieces/Piece.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "game/walk/CharacterTail.h"
#include "game/walk/GravityFlip.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <set>

namespace Plenara {

namespace {

using Platform::GameObject;
using Platform::Transform;
using Platform::Vector3;

// One cell is one world unit, so a cell's coordinates are also the position of its block's centre.
Vector3 V(const Cell& c) { return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)}; }

// Cell (2, 0, -1) gives "2 0 -1", so its block is named "Block 2 0 -1".
std::string CellName(const Cell& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// glm's constructor takes w first, so this is no rotation.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// Good for one Build: the record is appended to, so a second call would create and list everything
// twice. It keeps references to the engine and the description, and both must outlive it.
class SceneAssembler {
public:
    SceneAssembler(Platform::Engine& engine, const LevelDescription& level)
        : engine_(engine), level_(level), geometry_(level) {
        // Gathered into a set so that Node can look up each face as it creates it.
        for (const FaceMark& m : level.walkThrough) walkThrough_.insert(m.face);
    }

    // The returned reference points into the assembler; a caller that needs the record for longer
    // must copy it.
    const BuiltLevel& Build() {
        GameObject* game = engine_.CreateObject("Game");
        // Game receives its own shared copy of the description, since the caller's may be a local
        // that is gone once loading returns, as in LevelBuilder::Load.
        game->AddComponent<Game>()->SetLevel(std::make_shared<const LevelDescription>(level_));
        // Keys are the level's own input, as its touches are, so a scripted
        // desk session replays headless exactly as the window plays it.
        game->AddComponent<KeyboardControls>();
        GameObject* camera = engine_.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Platform::Camera>()->fieldOfView = 40.0f;
        built_.root = engine_.CreateObject("Level");
        Transform& root = built_.root->transform();
        // Boxes and flips are numbered from 1 in the order the description yields them, so their
        // object names depend on that order.
        int boxes = 0;
        for (const auto& [cell, kind] : level_.cells) {
            if (kind == CellKind::Block) Block(cell, root);
            if (kind == CellKind::Stairs) StairsBlock(cell, root);
            if (kind == CellKind::Box) Box(cell, ++boxes);
        }
        for (const HalfStep& step : level_.steps) Step(step, root);
        int flips = 0;
        for (const FaceMark& m : level_.flips) Flip(m.face, ++flips);
        Goal(level_.goal.face);
        Character();
        for (const Decoration& d : level_.decorations) {
            // A decoration is only a named object at its position here; it is not entered in the
            // built record.
            engine_.CreateObject("Decoration " + d.name)->transform().SetPosition(d.position);
        }
        return built_;
    }

private:
    GameObject* Child(Transform& parent, const std::string& name, const Vector3& local = Vector3(0.0f)) {
        GameObject* object = engine_.CreateObject(name, &parent);
        if (local != Vector3(0.0f)) object->transform().SetLocalPosition(local);
        return object;
    }

    // Refresh comes last, after the centre, size and trigger flag have been set on the new
    // collider.
    static void Collide(GameObject& object, const Vector3& center, const Vector3& size, bool trigger = false) {
        auto* collider = object.AddComponent<Platform::BoxCollider>();
        collider->center = center;
        collider->size = size;
        collider->isTrigger = trigger;
        collider->Refresh();
    }

    // A walk node standing `up`, half a block from the centre of its cell's
    // object (a quarter from a half step's), which is turned by `parentRotation`.
    CenterPoint* NodeObject(const Cell& up, float reach, Transform& parent, const glm::quat& parentRotation) {
        GameObject* node = Child(parent, "CenterPoint " + LevelFile::AxisName(up));
        // `up` is a direction in the level's frame, but the node hangs under a parent that may be
        // turned, as stairs are. Undoing the parent's rotation cancels it: with up (0, 1, 0) and
        // reach 0.5 the node ends half a unit above the centre however the stairs lie.
        // `parentRotation` must therefore match the parent's real rotation.
        const glm::quat toLocal = glm::inverse(parentRotation);
        node->transform().SetLocalPosition(toLocal * (reach * V(up)));
        node->transform().SetLocalRotation(toLocal * LevelGeometry::NodeRotation(up));
        return node->AddComponent<CenterPoint>();
    }

    // Relies on EdgeDirections listing the directions as forward, right, back, left; another order
    // there would attach each edge's kind to the wrong side.
    template <typename KindOf>
    static void SetEdges(CenterPoint& point, const Cell& up, KindOf kindOf) {
        const auto directions = LevelGeometry::EdgeDirections(up);
        point.forward = kindOf(directions[0]);
        point.right = kindOf(directions[1]);
        point.back = kindOf(directions[2]);
        point.left = kindOf(directions[3]);
    }

    void Node(const Face& face, bool onBox, Transform& parent, const glm::quat& parentRotation = IDENTITY) {
        CenterPoint* point = NodeObject(face.normal, 0.5f, parent, parentRotation);
        // Leaving here also skips the walk-through mark, so a box's node keeps the defaults of
        // CenterPoint for both.
        if (onBox) return;  // nodes on a box travel with it: their edges cannot come from the grid
        SetEdges(*point, face.normal, [&](const Cell& d) { return geometry_.EdgeKind(face, d); });
        point->walkThrough = walkThrough_.count(face) > 0;
    }

    // A half step: a small block of its own, solid where it is drawn, its
    // node on top.
    void Step(const HalfStep& step, Transform& root) {
        const Cell& p = step.place;
        GameObject* piece = Child(root, "Step " + CellName(p), LevelGeometry::StepCenter(step));
        piece->AddComponent<Piece>();
        // The two flags tell the pieces apart: stairs set the first, half steps the second, blocks
        // neither. The last value points opposite to the step's up if it has a riser and is a zero
        // cell otherwise.
        built_.pieces.push_back({piece, false, true, geometry_.HasRiser(step) ? -step.up : Cell{0}});
        Collide(*Child(piece->transform(), "Collider"), Vector3(0.0f), Vector3(Dimensions::HALF_STEP_SIZE));
        // The reach is half the small block's size, which puts the node on its top face.
        CenterPoint* point = NodeObject(step.up, 0.5f * Dimensions::HALF_STEP_SIZE, piece->transform(), IDENTITY);
        SetEdges(*point, step.up, [&](const Cell& d) { return geometry_.StepEdgeKind(step, d); });
    }

    // Creates nodes only on the faces LevelGeometry accepts. The rotation is passed on so that
    // nodes under turned stairs still line up with the grid.
    void Nodes(const Cell& cell, Transform& parent, const glm::quat& parentRotation = IDENTITY) {
        for (const Cell& normal : LevelGeometry::AXES) {
            const Face face{cell, normal};
            if (geometry_.HasNode(face)) Node(face, false, parent, parentRotation);
        }
    }

    void Block(const Cell& cell, Transform& root) {
        GameObject* block = Child(root, "Block " + CellName(cell), V(cell));
        block->AddComponent<Piece>();
        built_.pieces.push_back({block, false, false});
        Collide(*Child(block->transform(), "Collider"), Vector3(0.0f), Vector3(1.0f));
        Nodes(cell, block->transform());
    }

    void StairsBlock(const Cell& cell, Transform& root) {
        // Stairs without an entry in the map keep the default orientation.
        StairsOrientation orientation;
        const auto it = level_.stairs.find(cell);
        if (it != level_.stairs.end()) orientation = it->second;
        const Vector3 up = V(orientation.up);
        // For example, right (1, 0, 0) and up (0, 1, 0) give forward (0, 0, 1).
        const Vector3 forward = glm::cross(V(orientation.right), up);  // left-handed: right x up = forward
        const glm::quat rotation = Platform::Math::LookRotation(forward, up);
        GameObject* stairs = Child(root, "Stairs " + CellName(cell), V(cell));
        stairs->transform().SetLocalRotation(rotation);
        stairs->AddComponent<Piece>();
        stairs->AddComponent<Stairs>();
        built_.pieces.push_back({stairs, true, false});
        // Both colliders are children of the turned object, so their centres and sizes are given
        // in the stairs' own frame and need no turning here.
        Collide(*Child(stairs->transform(), "Step High"), Dimensions::STAIRS_HIGH_STEP_CENTER,
                Dimensions::STAIRS_HIGH_STEP_SIZE);
        Collide(*Child(stairs->transform(), "Step Low"), Dimensions::STAIRS_LOW_STEP_CENTER,
                Dimensions::STAIRS_LOW_STEP_SIZE);
        Nodes(cell, stairs->transform(), rotation);
    }

    // Unlike blocks and stairs, a box is not parented to the level root, and its collider sits on
    // the box object itself, together with PhysicsObject.
    void Box(const Cell& cell, int number) {
        GameObject* box = engine_.CreateObject("Box " + std::to_string(number));
        box->transform().SetPosition(V(cell));
        box->SetLayer(Layers::PhysicsObjectLayer);
        box->AddComponent<PhysicsObject>();
        Collide(*box, Vector3(0.0f), Vector3(1.0f));
        built_.boxes.push_back({box, Child(box->transform(), "model"), Child(box->transform(), "shadow")});
        // Every face gets a node, with no question to the grid: a face that is covered now may be
        // open after the box has moved.
        for (const Cell& normal : LevelGeometry::AXES) Node({cell, normal}, true, box->transform());
    }

    // Sets an object at the pose of a face's walk node, so offsets of its children are measured
    // from the surface and not from the cell's centre.
    GameObject* Placed(const std::string& name, const Face& face) {
        GameObject* object = engine_.CreateObject(name);
        object->transform().SetPositionAndRotation(LevelGeometry::NodePosition(face),
                                                   LevelGeometry::NodeRotation(face.normal));
        return object;
    }

    void Flip(const Face& face, int number) {
        GameObject* flip = Placed("GravityFlip " + std::to_string(number), face);
        built_.flips.push_back({flip, Child(flip->transform(), "Graphics")});
        flip->AddComponent<GravityFlip>();
    }

    void Goal(const Face& face) {
        GameObject* goal = Placed("Goal", face);
        const Vector3 diamond{0.0f, Dimensions::DIAMOND_HEIGHT, 0.0f};
        // Diamond and particles share one offset, so the particles are centred on the diamond and
        // not on the floor.
        built_.goal = {goal, Child(goal->transform(), "Diamond", diamond),
                       Child(goal->transform(), "Particles", diamond)};
        // The qualified name is needed: inside this class plain Goal is the method, and the same
        // holds for Character below.
        goal->AddComponent<Plenara::Goal>();
        // A small trigger inside the creature's body when it stands on the goal:
        // a creature coming round an edge reaches it only in the last part of
        // the turn, when it already stands the goal's way up. A large one would
        // be entered mid-turn and refused, and the goal would have to keep
        // looking again until the creature stood the right way up or left.
        Collide(*goal, {0.0f, 0.3f, 0.0f}, Vector3(0.05f), true);
    }

    void Character() {
        const Face& face = level_.start.face;
        GameObject* character = engine_.CreateObject("Character");
        // The start face's normal serves as the creature's up, so a level can start it on a wall
        // or an underside as well as on a floor.
        character->transform().SetPositionAndRotation(
            LevelGeometry::NodePosition(face), Platform::Math::LookRotation(V(level_.startFacing), V(face.normal)));
        BuiltLevel::Creature& creature = built_.creature;
        creature.object = character;
        creature.model = Child(character->transform(), "Model");
        creature.afterFallParticles = Child(character->transform(), "AfterFallParticles");
        // The tail hangs under the model and follows it, while the eyes are children of the
        // character itself and do not move with the model alone.
        creature.tail = Child(creature.model->transform(), "Tail");
        creature.tail->AddComponent<CharacterTail>();
        // Half the spacing to each side of the middle: a spacing of 0.2 would put the eyes at -0.1
        // and 0.1.
        const float eyeX = 0.5f * Dimensions::EYE_SPACING;
        creature.eyeLeft =
            Child(character->transform(), "Eye.L", {-eyeX, Dimensions::HEAD_HEIGHT, Dimensions::EYE_FORWARD});
        creature.eyeRight =
            Child(character->transform(), "Eye.R", {eyeX, Dimensions::HEAD_HEIGHT, Dimensions::EYE_FORWARD});
        character->AddComponent<Plenara::Character>();
        character->AddComponent<Platform::Rigidbody>();
        Collide(*character, Dimensions::CREATURE_COLLIDER_CENTER, Dimensions::CREATURE_COLLIDER_SIZE);
    }

    Platform::Engine& engine_;
    const LevelDescription& level_;
    LevelGeometry geometry_;
    std::set<Face, FaceLess> walkThrough_;
    BuiltLevel built_;
};

}  // namespace

// The inner block sets the order: its end destroys the assembler and then the batch, and only
// after that does MarkEdges run. The record is declared outside it and assigned by copy, because
// the assembler's own does not survive the block.
void LevelBuilder::Build(Platform::Engine& engine, const LevelDescription& level) {
    BuiltLevel built;
    {
        Platform::Engine::CreationBatch batch(engine);
        SceneAssembler assembler(engine, level);
        built = assembler.Build();
        LevelArt::Dress(engine, built);
    }
    LevelArt::MarkEdges(engine, built);
}

// Returns an empty string on success and the fault's text otherwise. The description may die on
// return, as Game holds its own copy.
std::string LevelBuilder::Load(Platform::Engine& engine, const std::filesystem::path& path) {
    LevelDescription level;
    if (const Platform::Fault fault = LevelFile::Load(path.string(), level)) return fault.Text();
    Build(engine, level);
    return {};
}

}  // namespace Plenara
