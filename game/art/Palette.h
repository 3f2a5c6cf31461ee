#pragma once
// The game's colours: a calm dusk. A deep blue-violet sky, pale stone blocks
// whose faces step down through mauve and slate towards the underside,
// apricot boxes, a warm-white creature, and mint and violet for the two
// things that glow: the goal and the gravity tiles.

#include "platform/math/Math.h"

namespace Plenara::Palette {

using Platform::Color;

inline constexpr Color SKY_TOP{0.043f, 0.055f, 0.106f, 1.0f};
inline constexpr Color SKY_MIDDLE{0.098f, 0.118f, 0.212f, 1.0f};
inline constexpr Color SKY_BOTTOM{0.212f, 0.176f, 0.286f, 1.0f};
// The one colour the sky passes through between the map and a level.
inline constexpr Color MAP_BLEND{12.0f / 255.0f, 5.0f / 255.0f, 35.0f / 255.0f, 1.0f};

inline constexpr Color BLOCK_TOP{0.925f, 0.875f, 0.796f, 1.0f};
inline constexpr Color BLOCK_FRONT{0.690f, 0.627f, 0.675f, 1.0f};
inline constexpr Color BLOCK_SIDE{0.514f, 0.518f, 0.624f, 1.0f};
inline constexpr Color BLOCK_BOTTOM{0.318f, 0.306f, 0.427f, 1.0f};

inline constexpr Color BOX_TOP{0.953f, 0.667f, 0.467f, 1.0f};
inline constexpr Color BOX_FRONT{0.816f, 0.498f, 0.392f, 1.0f};
inline constexpr Color BOX_SIDE{0.655f, 0.392f, 0.384f, 1.0f};
inline constexpr Color BOX_BOTTOM{0.420f, 0.267f, 0.310f, 1.0f};
inline constexpr Color BOX_PANEL{0.88f, 0.88f, 0.88f, 1.0f};  // vertex shade of the inset panels

inline constexpr Color CREATURE{0.980f, 0.960f, 0.925f, 1.0f};
inline constexpr Color CREATURE_RIM{0.30f, 0.36f, 0.55f, 1.0f};
inline constexpr Color EYE{0.086f, 0.090f, 0.150f, 1.0f};
inline constexpr Color EYE_GLINT{1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr Color GOAL{0.500f, 0.950f, 0.840f, 1.0f};
inline constexpr Color HINT_ARROW{1.0f, 0.84f, 0.36f, 1.0f};
inline constexpr Color GOAL_EMISSION{0.10f, 0.30f, 0.26f, 1.0f};
inline constexpr Color GOAL_GLOW{0.45f, 0.95f, 0.82f, 0.30f};
inline constexpr Color GOAL_SPARK{0.70f, 1.0f, 0.92f, 0.9f};

inline constexpr Color FLIP{0.800f, 0.560f, 0.980f, 1.0f};
inline constexpr Color FLIP_GLOW{0.72f, 0.50f, 1.0f, 0.22f};

// The marks on edges and faces that step the creature somewhere unlike a plain walk.
// Walk-through (ice) faces: a pale blue panel with white strokes, unshaded,
// so it stands apart from the stone at any angle.
inline constexpr Color SLIDE_PANEL{0.50f, 0.80f, 0.98f, 1.0f};
inline constexpr Color SLIDE_STROKE{0.96f, 0.99f, 1.0f, 1.0f};
inline constexpr Color DROP_MARK{0.93f, 0.55f, 0.60f, 1.0f};
inline constexpr Color LANDING_MARK{0.97f, 0.74f, 0.77f, 1.0f};  // where a drop lands: the drop's, paler
inline constexpr Color VOID_MARK{0.90f, 0.18f, 0.20f, 1.0f};     // a drop into nothing
inline constexpr Color TWIST_MARK{0.45f, 0.72f, 0.98f, 1.0f};
inline constexpr Color TURN_MARK{0.98f, 0.70f, 0.10f, 1.0f};          // a deep yellow: the pale stone is nearly cream
inline constexpr Color TURN_MARK_OUTLINE{0.55f, 0.24f, 0.02f, 1.0f};  // a dark amber round it

inline constexpr Color DUST{0.95f, 0.92f, 0.88f, 0.7f};

}  // namespace Plenara::Palette
