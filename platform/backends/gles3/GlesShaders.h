#pragma once
// The renderer's shaders, in GLSL ES 3.00 only, so the desktop window, the
// surfaceless context and WebGL2 compile the same text.
//
// Mesh shaders read attribute 0 position, 1 normal, 2 colour, 3 texture
// coordinate; the shape shader (lines, particles, sprites, text, interface)
// reads 0 position, 2 colour, 3 local coordinate and 4 the shape's kind and
// sizes. Material properties arrive as uniforms of the same name.

#include <string_view>

namespace Platform {
class Material;
}

namespace Platform::Gles {

struct ShaderSource {
    std::string_view name;  // the material shader name it serves
    std::string_view vertex;
    std::string_view fragment;
};

// "Block", "Lit", "Unlit", "Sky", "Shape".
const ShaderSource* FindShaderSource(std::string_view name);
const ShaderSource* AllShaderSources(std::size_t& count);

// How far from the camera this material's pixels have wholly faded into the
// sky, so that what lies farther shows nothing but sky and need not be
// drawn; infinity for materials that do not fade.
float SkyDistance(const Material& material);

// Attribute slots shared by every shader.
enum Attribute : unsigned { POSITION = 0, NORMAL = 1, COLOR = 2, UV = 3, SHAPE = 4 };

// The sky's strip: two vertices per band edge, drawn as a triangle strip.
#define PLENARA_SKY_ROWS 32
constexpr int SKY_VERTICES = 2 * (PLENARA_SKY_ROWS + 1);

// How many contact shadows and faded cells the block shader takes at most:
// the "_ShadowCasters[i]" / "_ShadowDowns[i]" and "_FadeCells[i]" properties.
#define PLENARA_BLOCK_SHADOWS 8
#define PLENARA_BLOCK_FADES 16

// The shape kinds the shape shader reads are those of Platform::ShapeKind.

}  // namespace Platform::Gles
