#pragma once
// Sizes that more than one part of the game must agree on: the builder lays
// colliders out with them, the art draws meshes to match, the creature aims
// its eyes from them. Block units; a block is 1.

#include "platform/math/Math.h"

namespace Plenara::Dimensions {

// A stairs block is two steps: the high one on its right half, the low one,
// half as tall, on its left, so a box on top rides down past the left face
// one level lower.
inline constexpr glm::vec3 STAIRS_HIGH_STEP_CENTER{0.25f, 0.0f, 0.0f};
inline constexpr glm::vec3 STAIRS_HIGH_STEP_SIZE{0.5f, 1.0f, 1.0f};
inline constexpr glm::vec3 STAIRS_LOW_STEP_CENTER{-0.25f, -0.25f, 0.0f};
inline constexpr glm::vec3 STAIRS_LOW_STEP_SIZE{0.5f, 0.5f, 1.0f};

// A half step is a cube of half a block's edge; its top carries a walk node.
inline constexpr float HALF_STEP_SIZE = 0.5f;

// The creature: its eyes sit this high above its feet, this far apart and
// this far forward; its body collider is a column over its feet.
inline constexpr float HEAD_HEIGHT = 0.45f;
inline constexpr float EYE_SPACING = 0.2f;
inline constexpr float EYE_FORWARD = 0.18f;
inline constexpr glm::vec3 CREATURE_COLLIDER_CENTER{0.0f, 0.3f, 0.0f};
inline constexpr glm::vec3 CREATURE_COLLIDER_SIZE{0.4f, 0.6f, 0.4f};

// The diamond floats half a block over the goal's face.
inline constexpr float DIAMOND_HEIGHT = 0.5f;

}  // namespace Plenara::Dimensions
