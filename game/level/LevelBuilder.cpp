#include "game/level/LevelBuilder.h"

#include "game/level/LevelGeometry.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneFile.h"

#include <set>

namespace Plenara {

namespace {

using nlohmann::json;

glm::vec3 V(const Cell& c) { return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)}; }

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

json Rot(const glm::quat& q) { return {{"xyzw", {q.x, q.y, q.z, q.w}}}; }

std::string CellName(const Cell& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

json Component(const std::string& type, json fields = json::object()) {
    json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

json Empty(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
    json o = {{"name", name}};
    if (position != glm::vec3(0.0f)) o["position"] = Vec(position);
    return o;
}

json ColliderFields(const glm::vec3& center, const glm::vec3& size, bool trigger = false) {
    json f = {{"center", Vec(center)}, {"size", Vec(size)}};
    if (trigger) f["isTrigger"] = true;
    return f;
}

class SceneWriter {
public:
    explicit SceneWriter(const LevelDescription& level) : level_(level), geometry_(level) {
        for (const FaceMark& m : level.walkThrough) walkThrough_.insert(m.face);
    }

    json Write() {
        json objects = json::array();
        objects.push_back({{"name", "Game"}, {"components", {Component("Game")}}});
        objects.push_back({{"name", "Main Camera"},
                           {"tag", "MainCamera"},
                           {"components", {Component("Camera", {{"fieldOfView", 40.0}})}}});
        json blocks = json::array();
        int boxes = 0;
        for (const auto& [cell, kind] : level_.cells) {
            if (kind == CellKind::Block) blocks.push_back(Block(cell));
            if (kind == CellKind::Stairs) blocks.push_back(StairsBlock(cell));
            if (kind == CellKind::Box) objects.push_back(Box(cell, ++boxes));
        }
        objects.push_back({{"name", "Level"}, {"children", std::move(blocks)}});
        int flips = 0;
        for (const FaceMark& m : level_.flips) objects.push_back(Flip(m.face, ++flips));
        objects.push_back(Goal(level_.goal.face));
        objects.push_back(Character());
        for (const Decoration& d : level_.decorations) objects.push_back(Empty("Decoration " + d.name, d.position));
        json scene = {{"name", level_.title}, {"objects", std::move(objects)}};
        return scene;
    }

private:
    // A walk node as a child of its cell's object, which is turned by `parent`.
    json Node(const Face& face, bool onBox, const glm::quat& parent = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) const {
        const auto directions = LevelGeometry::EdgeDirections(face.normal);
        static const char* EDGE_FIELDS[] = {"forward", "right", "back", "left"};
        json fields = json::object();
        for (std::size_t i = 0; i < 4; ++i) {
            // Nodes on a box travel with it, so their edges cannot come from the grid.
            const CurveType kind = onBox ? CurveType::normal : geometry_.EdgeKind(face, directions[i]);
            if (kind != CurveType::normal) fields[EDGE_FIELDS[i]] = std::string(CurveTypeName(kind));
        }
        if (!onBox && walkThrough_.count(face)) fields["walkThrough"] = true;
        return {{"name", "CenterPoint " + LevelFile::AxisName(face.normal)},
                {"position", Vec(glm::inverse(parent) * (0.5f * V(face.normal)))},
                {"rotation", Rot(glm::inverse(parent) * LevelGeometry::NodeRotation(face.normal))},
                {"components", {Component("CenterPoint", std::move(fields))}}};
    }

    json Nodes(const Cell& cell, const glm::quat& parent = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) const {
        json nodes = json::array();
        for (const Cell& normal : LevelGeometry::AXES) {
            const Face face{cell, normal};
            if (geometry_.HasNode(face)) nodes.push_back(Node(face, false, parent));
        }
        return nodes;
    }

    json Block(const Cell& cell) const {
        json children = {{{"name", "Collider"}, {"components", {Component("BoxCollider")}}}};
        for (json& node : Nodes(cell)) children.push_back(std::move(node));
        return {{"name", "Block " + CellName(cell)},
                {"position", Vec(V(cell))},
                {"components", {Component("Piece")}},
                {"children", std::move(children)}};
    }

    json StairsBlock(const Cell& cell) const {
        StairsOrientation orientation;
        const auto it = level_.stairs.find(cell);
        if (it != level_.stairs.end()) orientation = it->second;
        const glm::vec3 up = V(orientation.up);
        const glm::vec3 right = V(orientation.right);
        const glm::vec3 forward = glm::cross(right, up);  // left-handed: right x up = forward
        // The high step on the block's right half, the low one on its left: a box
        // on top rides down past the left face, one level lower.
        json children = {
            {{"name", "Step High"},
             {"components", {Component("BoxCollider", ColliderFields({0.25f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}))}}},
            {{"name", "Step Low"},
             {"components", {Component("BoxCollider", ColliderFields({-0.25f, -0.25f, 0.0f}, {0.5f, 0.5f, 1.0f}))}}}};
        const glm::quat rotation = Platform::Math::LookRotation(forward, up);
        for (json& node : Nodes(cell, rotation)) children.push_back(std::move(node));
        return {{"name", "Stairs " + CellName(cell)},
                {"position", Vec(V(cell))},
                {"rotation", Rot(rotation)},
                {"components", {Component("Piece"), Component("Stairs")}},
                {"children", std::move(children)}};
    }

    json Box(const Cell& cell, int number) const {
        json children = {Empty("model"), Empty("shadow")};
        for (const Cell& normal : LevelGeometry::AXES) children.push_back(Node({cell, normal}, true));
        return {{"name", "Box " + std::to_string(number)},
                {"position", Vec(V(cell))},
                {"layer", "PhysicsObject"},
                {"components", {Component("PhysicsObject"), Component("BoxCollider")}},
                {"children", std::move(children)}};
    }

    static json Placed(const std::string& name, const Face& face) {
        return {{"name", name},
                {"position", Vec(LevelGeometry::NodePosition(face))},
                {"rotation", Rot(LevelGeometry::NodeRotation(face.normal))}};
    }

    static json Flip(const Face& face, int number) {
        json flip = Placed("GravityFlip " + std::to_string(number), face);
        flip["components"] = {Component("GravityFlip")};
        flip["children"] = {Empty("Graphics")};
        return flip;
    }

    static json Goal(const Face& face) {
        json goal = Placed("Goal", face);
        goal["components"] = {Component("Goal"),
                              Component("BoxCollider", ColliderFields({0.0f, 0.25f, 0.0f}, glm::vec3(0.5f), true))};
        goal["children"] = {Empty("Diamond", {0.0f, 0.5f, 0.0f}), Empty("Particles", {0.0f, 0.5f, 0.0f})};
        return goal;
    }

    json Character() const {
        const Face& face = level_.start.face;
        json character = {{"name", "Character"},
                          {"position", Vec(LevelGeometry::NodePosition(face))},
                          {"rotation", Rot(Platform::Math::LookRotation(V(level_.startFacing), V(face.normal)))}};
        character["components"] = {Component("Character"), Component("Rigidbody"),
                                   Component("BoxCollider", ColliderFields({0.0f, 0.3f, 0.0f}, {0.4f, 0.6f, 0.4f}))};
        character["children"] = {Empty("Model"), Empty("AfterFallParticles"), Empty("Eye.L", {-0.1f, 0.45f, 0.18f}),
                                 Empty("Eye.R", {0.1f, 0.45f, 0.18f})};
        return character;
    }

    const LevelDescription& level_;
    LevelGeometry geometry_;
    std::set<Face, FaceLess> walkThrough_;
};

}  // namespace

json LevelBuilder::ToScene(const LevelDescription& level) { return SceneWriter(level).Write(); }

std::string LevelBuilder::Load(Platform::Engine& engine, const std::filesystem::path& path) {
    LevelDescription level;
    std::string err = LevelFile::Load(path.string(), level);
    if (!err.empty()) return err;
    std::vector<Platform::GameObject*> roots;
    return Platform::SceneFile::Build(engine, ToScene(level), path.filename().string(), nullptr, roots);
}

}  // namespace Plenara
