#include "game/pieces/TextureOffsetAnimation.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace Plenara {

void TextureOffsetAnimation::Start() { renderer = gameObject().GetComponent<Platform::Renderer>(); }

void TextureOffsetAnimation::Update() {
    if (!renderer) return;
    // The object's own copy: other objects sharing the material keep still.
    renderer->material().SetMainTextureOffset(offset * engine().time().time());
}

}  // namespace Plenara
