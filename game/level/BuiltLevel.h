#pragma once
// What the level builder made, by typed reference, for the passes that dress
// it afterwards (the art): they attach to these objects directly instead of
// looking children up again by name. The object names stay as scene content
// expects them ("Model", "Diamond", "Eye.L"...).

#include <glm/vec3.hpp>

#include <vector>

namespace Platform {
class GameObject;
}

namespace Plenara {

struct BuiltLevel {
    struct Box {
        Platform::GameObject* object = nullptr;
        Platform::GameObject* model = nullptr;
        Platform::GameObject* shadow = nullptr;
    };
    struct Flip {
        Platform::GameObject* object = nullptr;
        Platform::GameObject* graphics = nullptr;
    };
    struct Goal {
        Platform::GameObject* object = nullptr;
        Platform::GameObject* diamond = nullptr;
        Platform::GameObject* particles = nullptr;
    };
    struct Creature {
        Platform::GameObject* object = nullptr;
        Platform::GameObject* model = nullptr;
        Platform::GameObject* afterFallParticles = nullptr;
        Platform::GameObject* eyeLeft = nullptr;
        Platform::GameObject* eyeRight = nullptr;
        // The tail's own object, which follows the creature (none outside a level).
        Platform::GameObject* tail = nullptr;
    };

    struct Piece {
        Platform::GameObject* object = nullptr;
        bool isStairs = false;
        bool isHalfStep = false;
        // For a half step in a flight: the way (down from its top) its drawn
        // piece reaches half a block further, to meet the tread below. Zero
        // for a tread drawn alone.
        glm::ivec3 riser{0};
    };

    Platform::GameObject* root = nullptr;  // "Level", parent of the blocks
    std::vector<Piece> pieces;             // blocks, stairs blocks and half steps, in the order they were made
    std::vector<Box> boxes;
    std::vector<Flip> flips;
    Goal goal;
    Creature creature;
};

}  // namespace Plenara
