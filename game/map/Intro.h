#pragma once
// The first start's 18-second scene: the creature stands in the dark until
// its lights come on, blinks, starts to walk and plays its intro while the
// camera pulls back and shoots upward; a finger leaves a trail of sparkles.
// When it ends it calls the action it was started with (the map loads
// level 1).

#include "game/anim/AnimationKey.h"
#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/math/Math.h"

#include <functional>
#include <vector>

namespace Platform {
class Animator;
class Camera;
class ParticleSystem;
}  // namespace Platform

namespace Plenara {

class Intro : public ExtendedComponent {
public:
    static constexpr float CAMERA_START_DELAY = 2.5f;
    static constexpr float CAMERA_TIME = 15.5f;
    static constexpr float FINGER_DEPTH = 20.0f;

    Platform::GameObject* character = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::ParticleSystem* introParticles = nullptr;
    Platform::Camera* introCamera = nullptr;
    Platform::Vector3 cameraStart{0.0f, 1.5f, -6.0f};
    Platform::Vector3 cameraEnd{0.0f, 4.5f, -18.0f};
    std::function<void()> introCompleted;

    void StartIntro(std::function<void()> onCompleted);
    Platform::Task AnimateCamera(std::function<void()> onCompleted);
    Platform::Task AnimateAnimatorSpeed();
    // The camera's keys, in the time of its own motion.
    std::vector<AnimationKey<Platform::Vector3>> CameraKeys() const;

protected:
    void Update() override;

private:
    void FindParts(Platform::GameObject*& playerLights, Platform::GameObject*& globalLights);
    void Trigger(const char* name);
};

}  // namespace Plenara
