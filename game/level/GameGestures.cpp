// Touch gestures of a level: one finger swipes, taps beside the creature or
// holds to walk on; two fingers turn, tilt and pinch the camera.

#include "game/level/CameraSettings.h"
#include "game/level/Game.h"
#include "game/level/GestureMath.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace Plenara {

using Platform::Task;
using Platform::Vector2;
namespace Math = Platform::Math;

namespace {

// A finger still on the screen must have been down this long before its travel counts as a swipe;
// a lifted finger is judged at once.
constexpr float DETECTION_SECONDS = 0.18f;
constexpr float TAP_SECONDS = 0.3f;
constexpr float HOLD_SECONDS = 0.3f;
// On a short side of 1000 pixels, a drag of 250 turns the view 90 degrees.
constexpr float TURN_FACTOR = 6.2831855f * 57.29578f;  // 360 degrees per screen side
constexpr float TURN_MIN_TILT = -140.0f;
constexpr float TURN_MAX_TILT = 39.5f;

// The diagonal closest to v; earlier diagonals win ties; `current` when v is zero.
Swipe ClosestDiagonal(Vector2 v, Swipe current) {
    // A vector holding NaN passes the length test below, but its scores never beat `best`, so
    // `current` comes back for it too.
    const float length = glm::length(v);
    if (length <= 0.0f) return current;
    v /= length;
    Swipe direction = current;
    float best = 0.0f;
    for (Swipe swipe : {Swipe::topLeft, Swipe::topRight, Swipe::bottomLeft, Swipe::bottomRight}) {
        const float score = glm::dot(SwipeScreenDiagonal(swipe), v);
        if (score > best) {
            best = score;
            direction = swipe;
        }
    }
    return direction;
}

}  // namespace

// Follows one touch frame by frame until it becomes a step, the finger lifts or a second finger
// lands. Each way out leads to SwipeHoldPhase, which returns at once when no direction was found
// or the finger is already up.
Task Game::DetectSwipe() {
    const Platform::Input& input = engine().input();
    const Vector2 startPosition = input.mousePosition();
    Vector2 previousLocation = startPosition;
    const float side = ShortScreenSide();
    // Kept squared, to compare with travel2 without a root: on a short side of 1000 pixels the
    // threshold is 50 pixels, stored as 2500.
    const float minSwipeDistance = (0.05f * side) * (0.05f * side);
    const bool disableHoldOnFirstLevel = engine().scenes().activeSceneIndex() == 1;
    Swipe direction = Swipe::none;
    float t = 0.0f;
    for (;;) {
        t += engine().time().deltaTime();
        Vector2 creature{0.0f};
        if (character_ && mainCamera_) {
            const Platform::Vector3 screen = mainCamera_->WorldToScreenPoint(character_->transform().position());
            creature = {screen.x, screen.y};
        }
        const Vector2 pointer = input.mousePosition();
        const Vector2 travel = pointer - startPosition;
        const float travel2 = glm::dot(travel, travel);
        // Measured from the pointer of the frame before (the start position on the first pass),
        // not from the one read in the frame of the release.
        const float tapDistance = glm::length(creature - previousLocation);
        Vector2 v = travel;
        const bool pressed = input.GetMouseButton();
        bool decided = false;
        // A tap counts only in a ring round the creature: with a short side of 1000 pixels,
        // between 80 and 600 pixels away, released within 0.3 s and moved less than 50. Outside
        // the ring a short touch gives no step.
        if (tapDistance > 0.08f * side && tapDistance < 0.6f * side && !pressed && t < TAP_SECONDS &&
            travel2 < minSwipeDistance) {
            v = previousLocation - creature;  // a tap beside the creature walks towards it
            decided = true;
        } else {
            decided = !pressed && travel2 > minSwipeDistance;
        }
        // Checked before InputMove, so a touch that grows into a two-finger gesture does not also
        // make the creature step.
        if (input.fingersDownCount() > 1) break;
        // Updated in undecided frames as well; a finger that has not moved gives a zero vector and
        // leaves the direction as it was, at first none.
        direction = ClosestDiagonal(v, direction);
        if (decided || (t >= DETECTION_SECONDS && travel2 > minSwipeDistance)) {
            InputMove(direction, false);
            break;
        }
        previousLocation = pointer;
        if (!input.GetMouseButton()) break;
        co_await Platform::NextFrame{};
    }
    co_await SwipeHoldPhase(direction, disableHoldOnFirstLevel);
}

// Once the hold time has passed, the move is requested again every frame until the finger lifts,
// another joins it or the creature becomes inversed. With disableHold the loop only waits for the
// touch to end.
Task Game::SwipeHoldPhase(Swipe direction, bool disableHold) {
    const Platform::Input& input = engine().input();
    if (direction == Swipe::none || !input.GetMouseButton()) co_return;
    float holdTime = 0.0f;
    for (;;) {
        holdTime += engine().time().deltaTime();
        if (holdTime > HOLD_SECONDS && !disableHold) {
            InputMove(direction, true);
            if (character_ && character_->isInversed) co_return;
        }
        if (input.fingersDownCount() != 1 || !input.GetMouseButton()) co_return;
        co_await Platform::NextFrame{};
    }
}

Task Game::DetectRotate() {
    const Platform::Input& input = engine().input();
    const float side = ShortScreenSide();
    // The fingers take the camera where it is: a glide to the last quarter
    // turn left running would overwrite the drag every frame until it ends.
    cameraRotationTask.Stop();
    for (;;) {
        // Fewer than two fingers ends the gesture. The target is first set to the dragged angle,
        // because RotateCamera rounds from the target: a view left at 130 degrees glides to 90,
        // and its tilt glides back to 0.
        if (input.touchCount() < 2) {
            StoreUndo();
            cameraRig.rotationHorizontalTarget = cameraRig.rotationHorizontal;
            RotateCamera(0.0f, true);
            if (character_) character_->StopEyesFollowing();
            co_return;
        }
        const Platform::Touch& a = input.GetTouch(0);
        const Platform::Touch& b = input.GetTouch(1);
        const Vector2 qa = a.position - a.deltaPosition;
        const Vector2 qb = b.position - b.deltaPosition;
        // Only the midpoint's movement turns the camera: fingers moving apart or together by equal
        // amounts cancel out here and act through the pinch alone.
        const Vector2 delta = GestureMath::BoundedDrag((a.position + b.position) * 0.5f - (qa + qb) * 0.5f, side);
        // The heading is not wrapped or limited, so it may pass 360; tilt and distance are
        // clamped.
        cameraRig.rotationHorizontal += delta.x / side * TURN_FACTOR;
        cameraRig.rotationVertical =
            std::clamp(cameraRig.rotationVertical - delta.y / side * TURN_FACTOR, TURN_MIN_TILT, TURN_MAX_TILT);
        const float pinch = GestureMath::Pinch(qa, qb, a.position, b.position, side);
        cameraRig.distance =
            std::clamp(cameraRig.distance + pinch, CameraSettings::MIN_DISTANCE, CameraSettings::MAX_DISTANCE);
        if (character_ && mainCamera_) character_->EyesFollow(mainCamera_->transform().position());
        co_await Platform::NextFrame{};
    }
}

}  // namespace Plenara
