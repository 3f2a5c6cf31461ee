#pragma once
// A star of the intro's sky that twinkles: its opacity wanders a little
// around a base value of its own.

#include "platform/core/ComponentRegistry.h"

namespace Platform {
class Renderer;
}

namespace Plenara {

class IntroStar : public Platform::Component {
public:
    Platform::Renderer* renderer = nullptr;
    float alpha = 0.4f;
    float targetAlphaOffset = 0.0f;
    float alphaOffset = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Plenara
