/*
 * Gives a star a random size and base opacity, then lets the opacity drift by easing an offset
 * towards a target that changes at random.
 */
#include "game/map/IntroStar.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace Plenara {

void IntroStar::Start() {
    Platform::Random& random = engine().random();
    renderer = GetComponent<Platform::Renderer>();
    transform().SetLocalScale(Platform::Vector3{random.Range(0.3f, 1.0f)});
    alpha = random.Range(0.3f, 0.5f);
    targetAlphaOffset = random.Range(-0.04f, 0.04f);
}

void IntroStar::Update() {
    Platform::Random& random = engine().random();
    // About one frame in twenty picks a new target.
    if (random.Value() > 0.95f) targetAlphaOffset = random.Range(-0.1f, 0.1f);
    // Closes 5% of the gap per frame: from 0 towards 0.1, the first step is 0.005.
    alphaOffset += (targetAlphaOffset - alphaOffset) * 0.05f;
    if (renderer) renderer->material().SetColor("_TintColor", Platform::Color{0.5f, 0.5f, 0.5f, alpha + alphaOffset});
}

}  // namespace Plenara
