// The level camera: it orbits the creature in the creature's own frame (or,
// in the steady view, in a frame that keeps the world's up over side walls),
// turns in quarter turns, and in free mode orbits the level's centre with
// inertia.

#include "game/Progress.h"
#include "game/anim/Easing.h"
#include "game/level/CameraSettings.h"
#include "game/level/Game.h"
#include "game/level/GestureMath.h"
#include "game/level/LevelFile.h"
#include "game/level/SteadyView.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Plenara {

using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

constexpr float ROTATE_SECONDS = 0.23f;
constexpr float DRAG_DEGREES_FACTOR = 4.712389f;  // 270 degrees per screen side of drag
constexpr float RAD_TO_DEG = 57.29578f;
constexpr float FREE_MIN_TILT = -138.0f;
constexpr float FREE_MAX_TILT = 38.0f;
constexpr float MIN_DISTANCE = CameraSettings::MIN_DISTANCE;
constexpr float MAX_DISTANCE = CameraSettings::MAX_DISTANCE;
// The fastest the view's frame turns: a walk over an edge (a quarter turn in
// about a quarter of a second) stays under it, the middle of a gravity flip
// and a steady view's turn onto an underside are spread out by it.
constexpr float VIEW_TURN_DEGREES_PER_SECOND = 450.0f;
// How fast the view closes on the creature's frame below that cap (a share
// of what is left each second: 1 - e^-k), and the turn so small it is taken at once.
constexpr float VIEW_EASE_PER_SECOND = 14.0f;
constexpr float VIEW_SETTLE_DEGREES = 0.05f;
// The steady view keeps its heading unless a side wall would face away from it.
constexpr float SIDE_WALL_MAX_UPNESS = 0.5f;
constexpr int OUTSIDE_BUILD_LEVEL = 3;  // a level at the table's most common distance, 21

// Portrait distances by place in the build, 0..50: only the default for a
// level file without a camera line. Every shipped level names its own, so
// reordering the build reframes none of them. Wide or very tall screens add 2.
constexpr std::array<float, Progress::LEVEL_COUNT + 1> PORTRAIT_DISTANCES = {
    0,  17, 17, 21, 21, 17, 21, 17, 17, 21, 21, 17, 21, 17, 21, 17, 17, 21, 21, 17, 21, 17, 21, 25, 25, 21,
    21, 25, 25, 25, 25, 25, 21, 33, 21, 21, 29, 25, 21, 25, 21, 21, 21, 25, 21, 25, 25, 25, 25, 25, 21};

// Any comparison with NaN is false, so a bad rotation has to be looked for component by component.
bool HasNaN(const Platform::Quaternion& q) {
    return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w);
}

}  // namespace

float Game::ShortScreenSide() const {
    const Platform::Input& input = engine().input();
    return static_cast<float>(std::min(input.screenWidth(), input.screenHeight()));
}

float Game::GetCameraDistanceForLevel() const {
    const Platform::Input& input = engine().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const bool landscape = height < width;
    const bool veryTall = width > 0.0f && height / width > 2.0f;
    const int active = engine().scenes().activeSceneIndex();
    // A level opened from its file outside the build has no entry of its own:
    // it gets the distance most levels use rather than the map's 0.
    const int index = active < 0 ? OUTSIDE_BUILD_LEVEL : std::clamp(active, 0, Progress::LEVEL_COUNT);
    const bool ownDistance = index != 0 && level_ && level_->cameraLine != 0;
    const float base = ownDistance ? level_->cameraDistance : PORTRAIT_DISTANCES[static_cast<std::size_t>(index)];
    return index == 0 ? base : base + (landscape || veryTall ? 2.0f : 0.0f);
}

float Game::CameraAroundForLevel() const { return level_ ? level_->cameraAround : 0.0f; }

Platform::Quaternion Game::FollowViewFrame() {
    const Platform::Quaternion target =
        CameraSettings::Steady(engine()) ? SteadyFrame() : character_->transform().rotation();
    if (HasNaN(target)) return viewFrame_;
    if (!viewFrameSet_) {
        viewFrame_ = target;
        viewFrameSet_ = true;
        return viewFrame_;
    }
    // Eased out: each frame the view closes a share of what is left, never
    // faster than the cap, so a turn starts with the step and settles softly.
    const float dt = engine().time().deltaTime();
    const float left = Math::Angle(viewFrame_, target);
    const float eased = left * (1.0f - std::exp(-VIEW_EASE_PER_SECOND * dt));
    const float turn = std::min(VIEW_TURN_DEGREES_PER_SECOND * dt, std::max(eased, VIEW_SETTLE_DEGREES));
    viewFrame_ = left <= turn ? target : Math::RotateTowards(viewFrame_, target, turn);
    return viewFrame_;
}

Platform::Quaternion Game::SteadyFrame() {
    const Platform::Quaternion creature = character_->transform().rotation();
    const Platform::Quaternion upright = SteadyView::Frame(creature);
    const Vector3 up = upright * Math::Up;
    auto turned = [&](float heading) { return Math::AngleAxis(heading, up) * upright; };
    const Vector3 wallOut = creature * Math::Up;
    if (std::fabs(glm::dot(wallOut, up)) < SIDE_WALL_MAX_UPNESS) {
        // On a side wall: the camera stays on the wall's side, turning about
        // the up by quarter turns if it has to.
        auto facing = [&](float heading) {
            const Platform::Quaternion qH = Math::AngleAxis(cameraRig.rotationHorizontalTarget + 45.0f, up);
            return glm::dot((qH * turned(heading)) * glm::normalize(cameraRig.offset), wallOut);
        };
        if (facing(steadyHeading_) < 0.0f) {
            float best = steadyHeading_;
            for (float turn : {90.0f, -90.0f, 180.0f}) {
                if (facing(steadyHeading_ + turn) > facing(best)) best = steadyHeading_ + turn;
            }
            steadyHeading_ = best;
        }
    }
    return turned(steadyHeading_);
}

Vector3 Game::StepAlongScreen(Swipe swipe) const {
    const Platform::Transform& t = character_->transform();
    const Platform::Camera& camera = *mainCamera_;
    return SteadyView::StepAlongDiagonal(
        swipe, [&camera](const Vector3& world) { return camera.WorldToScreenPoint(world); }, t.position(), t.forward(),
        t.right());
}

void Game::UpdateCamera() {
    if (!character_ || !mainCamera_) return;
    const Platform::Transform& creature = character_->transform();
    const Platform::Quaternion frame = FollowViewFrame();
    const Vector3 up = frame * Math::Up;
    const Platform::Input& input = engine().input();
    mainCamera_->fieldOfView = input.screenHeight() < input.screenWidth() ? cameraRig.fovLandscape : cameraRig.fov;
    const Platform::Quaternion qH = Math::AngleAxis(cameraRig.rotationHorizontal + 45.0f, up);
    const Vector3 tiltAxis = glm::cross(up, qH * (frame * Math::Forward));
    const Platform::Quaternion qV = Math::AngleAxis(cameraRig.rotationVertical, tiltAxis);
    if (HasNaN(qH)) return;
    // The pivot glides in 0.2 s to the level's centre in free mode, back to
    // where the level rests it otherwise.
    const float rest = freeformCamera ? 1.0f : CameraAroundForLevel();
    cameraRig.aroundLerp = Math::MoveTowards(cameraRig.aroundLerp, rest, engine().time().deltaTime() * 5.0f);
    const Vector3 pivot =
        Math::Lerp(creature.position(), bounds_.center, Easing::Circular::InOut(cameraRig.aroundLerp)) -
        creature.up() * 0.5f;
    const Vector3 position = pivot + (qV * qH * frame) * glm::normalize(cameraRig.offset) * cameraRig.distance;
    Platform::Transform& camera = mainCamera_->transform();
    const Platform::Quaternion look = Math::LookRotation(pivot - position, up);
    const Vector3 cameraRight = look * Math::Right;
    camera.SetPositionAndRotation(position, Math::AngleAxis(cameraRig.angleOffset, cameraRight) * look);
    camera.SetPosition(position + camera.up() * cameraRig.upOffset);
}

void Game::RotateCamera(float degrees, bool playAudio) {
    const float quarterTurns = Math::RoundHalfEven((cameraRig.rotationHorizontalTarget + degrees) / 90.0f);
    cameraRig.rotationHorizontalTarget = 90.0f * quarterTurns;
    cameraRotationTask.Stop();
    cameraRotationTask = StartCoroutine(RotateCameraIterator());
    if (playAudio) PlaySound("Camera Rotate");
}

Task Game::RotateCameraIterator() {
    const float start = cameraRig.rotationHorizontal;
    const float end = cameraRig.rotationHorizontalTarget;
    const float verticalStart = cameraRig.rotationVertical;
    float t = 0.0f;
    for (;;) {
        if (t >= ROTATE_SECONDS) {
            cameraRig.rotationHorizontal = end;
            cameraRig.rotationVertical = 0.0f;
            co_return;
        }
        t += engine().time().deltaTime();
        // A long frame carries t past the end; the curve is not defined there.
        const float a = Easing::Circular::InOut(Math::Clamp01(t / ROTATE_SECONDS));
        cameraRig.rotationHorizontal = Math::Lerp(start, end, a);
        cameraRig.rotationVertical = Math::Lerp(verticalStart, 0.0f, a);
        co_await Platform::NextFrame{};
    }
}

void Game::ToggleFreeformCamera() {
    if (freeformCamera) {
        StoreUndo();
        freeformCamera = false;
        cameraRig.rotationHorizontalTarget = cameraRig.rotationHorizontal;
        RotateCamera(0.0f, true);
    } else {
        freeformCamera = true;
        StartCoroutine(EnableFreeformCamera());
    }
}

Task Game::EnableFreeformCamera() {
    const float from = cameraRig.distance;
    const float to = std::max(cameraRig.distance, GetCameraDistanceForLevel());
    float t = 0.0f;
    while (t < 1.0f) {
        // Held at 1: the last frame overshoots it, and the circular curve has
        // no value past its end.
        t = std::min(1.0f, t + 2.0f * engine().time().deltaTime());
        cameraRig.distance = Math::Lerp(from, to, Easing::Circular::InOut(t));
        co_await Platform::NextFrame{};
    }
}

Task Game::FreeformCameraRotation() {
    const Platform::Input& input = engine().input();
    float angleDelta = 0.0f;
    float topAngleDelta = 0.0f;
    float time = 0.0f;
    const float horizontalAtStart = cameraRig.rotationHorizontal;
    const float side = ShortScreenSide();
    while (freeformCamera && input.touchCount() >= 1) {
        time += engine().time().deltaTime();
        const Platform::Touch& a = input.GetTouch(0);
        Platform::Vector2 p = a.position;
        Platform::Vector2 q = a.position - a.deltaPosition;
        float pinch = 0.0f;
        if (input.touchCount() >= 2) {
            const Platform::Touch& b = input.GetTouch(1);
            const Platform::Vector2 qb = b.position - b.deltaPosition;
            pinch = GestureMath::Pinch(q, qb, a.position, b.position, side);
            p = (a.position + b.position) * 0.5f;
            q = (q + qb) * 0.5f;
        }
        const Platform::Vector2 delta = GestureMath::BoundedDrag(p - q, side);
        angleDelta = DRAG_DEGREES_FACTOR * (delta.x / side) * RAD_TO_DEG;
        topAngleDelta = DRAG_DEGREES_FACTOR * (-delta.y / side) * RAD_TO_DEG;
        cameraRig.rotationHorizontal += angleDelta;
        cameraRig.rotationVertical =
            std::clamp(cameraRig.rotationVertical + topAngleDelta, FREE_MIN_TILT, FREE_MAX_TILT);
        cameraRig.distance = std::clamp(cameraRig.distance + pinch, MIN_DISTANCE, MAX_DISTANCE);
        if (character_ && mainCamera_) character_->EyesFollow(mainCamera_->transform().position());
        co_await Platform::NextFrame{};
    }
    if (freeformCamera && time < 0.2f && std::fabs(cameraRig.rotationHorizontal - horizontalAtStart) < 1.0f) {
        StartCoroutine(HintForMovingCamera());
    }
    if (character_) character_->StopEyesFollowing();
    // Shape the last drag into a spin that dies away.
    constexpr float FULL = DRAG_DEGREES_FACTOR * RAD_TO_DEG;
    auto reshape = [](float d) {
        const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        return sign * Easing::Sinusoidal::In(d / FULL) * FULL;
    };
    angleDelta = reshape(angleDelta);
    topAngleDelta = reshape(topAngleDelta);
    float t = 0.0f;
    while (t < 1.0f) {
        t = Math::Clamp01(t + engine().time().deltaTime() / 1.5f);
        const float fade = Easing::Circular::Out(t);
        cameraRig.rotationHorizontal += Math::Lerp(angleDelta, 0.0f, fade);
        cameraRig.rotationVertical = std::clamp(cameraRig.rotationVertical + Math::Lerp(topAngleDelta, 0.0f, fade),
                                                FREE_MIN_TILT, FREE_MAX_TILT);
        if (!freeformCamera || input.touchCount() > 0) co_return;
        co_await Platform::NextFrame{};
    }
}

Task Game::HintForMovingCamera() {
    float t = 0.0f;
    const float h0 = cameraRig.rotationHorizontal;
    while (t < 1.0f && !engine().input().GetMouseButton()) {
        t = Math::Clamp01(t + engine().time().deltaTime() * 1.25f);
        cameraRig.rotationHorizontal = h0 + std::sin(t * 3.1415927f * 3.5f) * Easing::Circular::In(1.0f - t) * 30.0f;
        co_await Platform::NextFrame{};
    }
}

}  // namespace Plenara
