#pragma once
// Dresses a freshly built level in its art, all made by code: the sky, the
// block and box materials, a mesh renderer on every block, stairs block, box
// and gravity tile, the goal's diamond, glow and particles, and the creature
// with its animator, body, eyes and tail. It only adds renderers, effects and
// purely visual child objects; the objects the level builder made keep their
// names, places and roles.

#include <memory>

namespace Platform {
class Engine;
class GameObject;
class Material;
class MaterialLibrary;
}  // namespace Platform

namespace Plenara {

struct BuiltLevel;

struct LevelMaterials {
    std::shared_ptr<Platform::Material> sky;
    std::shared_ptr<Platform::Material> block;
    std::shared_ptr<Platform::Material> box;
    std::shared_ptr<Platform::Material> creature;
    std::shared_ptr<Platform::Material> eye;
    std::shared_ptr<Platform::Material> goal;
    std::shared_ptr<Platform::Material> flip;
    std::shared_ptr<Platform::Material> slide;
    std::shared_ptr<Platform::Material> edge;  // drop and twist marks
    std::shared_ptr<Platform::Material> glow;
    std::shared_ptr<Platform::Material> dust;

    // The shared materials of that name, made (or refreshed) in the library.
    static LevelMaterials In(Platform::MaterialLibrary& library);
};

class LevelArt {
public:
    static void Dress(Platform::Engine& engine, const BuiltLevel& level);
    // The marks over edges that step the creature somewhere unlike a plain
    // walk: drops (with the face each lands on, or the void's mark), twists
    // and turning treads. Once the level's objects have run their creation:
    // a drop's mark asks the physics world where the walk comes down.
    static void MarkEdges(Platform::Engine& engine, const BuiltLevel& level);
    // Only the creature's model, animator, body, eyes and tail, for a
    // creature outside a level (the intro's).
    static void DressCreature(Platform::Engine& engine, Platform::GameObject& creature);
    // The arrow a hint lays on the face the creature would walk to; made hidden.
    static Platform::GameObject* MakeHintArrow(Platform::Engine& engine);
};

}  // namespace Plenara
