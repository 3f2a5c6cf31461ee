#pragma once
// The depth cues the block shader draws, by the material properties it
// reads for them. Whoever writes them stays within these counts.
//
//   "_LayerBands"       (layer measured from, brightness step per layer, least, most)
//   "_ShadowCount"      how many casters follow
//   "_ShadowCasters[i]" xyz where caster i meets its floor, w its shadow's radius
//   "_ShadowDowns[i]"   xyz its gravity, w how far below that point a face still darkens
//   "_FadeCount"        how many faded cells follow
//   "_FadeCells[i]"     xyz the middle of a block seen through, w how far (0 … 1)
//   "_FadeHalves[i]"    xyz its half size
//   "_SeeThroughA", "_SeeThroughB"  xyz a point kept in sight through faded
//                       blocks, w the radius about it they leave wholly clear

#include <string>

namespace Platform::BlockCues {

inline constexpr int MAX_SHADOWS = 8;
inline constexpr int MAX_FADES = 16;

inline std::string Element(const char* array, int index) {
    return std::string(array) + "[" + std::to_string(index) + "]";
}

}  // namespace Platform::BlockCues
