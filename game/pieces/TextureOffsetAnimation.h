#pragma once
// Scrolls the main texture of an object's own material at a constant rate,
// for animated surfaces. It follows the application's running time, so the
// scroll carries on smoothly across level loads.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Platform {
class Renderer;
}

namespace Plenara {

class TextureOffsetAnimation : public ExtendedComponent {
public:
    // Texture units per second (one unit is a whole texture width or height).
    Platform::Vector2 offset{0.0f};
    Platform::Renderer* renderer = nullptr;

    static void DescribeFields(Platform::FieldList<TextureOffsetAnimation>& f) {
        f.Add("offset", &TextureOffsetAnimation::offset);
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Plenara
