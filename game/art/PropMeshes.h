#pragma once
// The meshes of everything in a level that is not a block: stairs, the box,
// the creature's body, eyes and tail, the goal's diamond and the gravity
// tile's sign. Each is made once and shared.

#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Plenara::PropMeshes {

std::shared_ptr<Platform::Mesh> Stairs();
// A half step: a cube of half a block's edge; with a riser (a grid axis,
// zero for none) it reaches on half a block that way, to meet the tread below.
std::shared_ptr<Platform::Mesh> HalfStep(const glm::ivec3& riser = glm::ivec3(0));
std::shared_ptr<Platform::Mesh> Box();
std::shared_ptr<Platform::Mesh> CreatureBody();
// At `scale` times the size it has on the creature.
std::shared_ptr<Platform::Mesh> Eye(float scale);
std::shared_ptr<Platform::Mesh> Tail();
std::shared_ptr<Platform::Mesh> Diamond();
std::shared_ptr<Platform::Mesh> FlipSign();
// A flat arrow pointing along +z, lying just above the face under it.
std::shared_ptr<Platform::Mesh> HintArrow();
// A pale blue panel with three slanted strokes over it, flat on a
// walk-through face: the creature slides on.
std::shared_ptr<Platform::Mesh> SlideMark();
// Two chevrons flat on a face, pointing over its +z edge, and two more going
// on down the side face below that edge: a step that way walks off into the
// drop below. The outer chevron's arms and the side pair show beside a
// creature standing on the face.
std::shared_ptr<Platform::Mesh> DropMark();
// The drop's mark where the way down meets nothing: a broken chevron on the
// face and a cross on the side below the edge, in the void's red.
std::shared_ptr<Platform::Mesh> VoidMark();
// A ring flat on a face with four small heads pointing in: a drop lands here.
std::shared_ptr<Platform::Mesh> LandingMark();
// A ribbon that leaves a face over its +z edge and rolls along the surface
// a twist of that hand makes, over the gap, ending in an arrowhead on the
// far face the step lands on.
std::shared_ptr<Platform::Mesh> TwistMark(bool clockwise);
// Where on its face a turn arrow lies, kept clear of the other arrows there.
enum class TurnRoom {
    wholeFace,      // the face's only turn arrow
    insideCorner,   // two arrows turning into the corner their edges share:
    outsideCorner,  // one bends late, near that corner, the other early, round it
    ownHalf,        // with other arrows that turn apart: the half at its own edge
};
// A turn arrow on a face: a stem towards its +z edge bending round to +x
// (`toTheRight`) or -x, where a turning tread swiped over that edge sends the
// creature, in a darker outline. With `stepsDown` it runs on over that side,
// down the face's own side and onto the face there, as deep below as the face
// is wide, the head on that face: where a creature standing on the first one
// hides its middle.
std::shared_ptr<Platform::Mesh> TurnMark(bool toTheRight, bool stepsDown, TurnRoom room = TurnRoom::wholeFace);
// A U-turn arrow on a face: a stem towards its +z edge, over in a half
// circle and back: the switchback, swiped over that edge, steps back and down.
std::shared_ptr<Platform::Mesh> SwitchbackMark();

}  // namespace Plenara::PropMeshes
