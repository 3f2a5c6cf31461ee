#pragma once
// The creature. It stands on a walk node with its own up axis as its gravity's
// up, and steps from node to node in world directions the level controller
// hands it.
//
// Walking, falling and the gravity flip land with the puzzle mechanics; until
// then a step request is recorded (so input can be checked end to end) and the
// creature stays where it is.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/DelegateEvent.h"

namespace Platform {
class Rigidbody;
}

namespace Plenara {

class Character : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<Character>& /*f*/) {}

    // Raised when a step starts, and once when it has ended with all its
    // walk-through continuations.
    Platform::DelegateEvent movingStarted;
    Platform::DelegateEvent movingEnded;

    bool isMoving = false;
    bool isFalling = false;
    // The current step turned back at an obstacle.
    bool isInversed = false;

    // Starts a step in a world direction unless one is running.
    void Move(const Platform::Vector3& direction, bool preventFalling = false);
    void StopMoving();
    // Lets the creature drop onto whatever lies below it, then finishes.
    Platform::Task ProcessGravity();
    Platform::Task PlayLevelPassedAnimation();
    void EyesFollow(const Platform::Vector3& position);
    void StopEyesFollowing();

    // The last direction a step was asked for, and how many were asked.
    const Platform::Vector3& lastMoveDirection() const { return lastMoveDirection_; }
    int moveRequests() const { return moveRequests_; }

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    Platform::Rigidbody* rigidbody = nullptr;
    Platform::Vector3 lastMoveDirection_{0.0f};
    int moveRequests_ = 0;
};

}  // namespace Plenara
