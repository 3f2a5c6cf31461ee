#include "game/walk/Character.h"

#include "game/level/Layers.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace Plenara {

void Character::Awake() {
    gameObject().SetLayer(Layers::CharacterLayer);
    rigidbody = gameObject().GetComponent<Platform::Rigidbody>();
    if (!rigidbody) engine().log().Error("Character's Rigidbody not found!");
}

void Character::Move(const Platform::Vector3& direction, bool /*preventFalling*/) {
    if (isMoving) return;
    lastMoveDirection_ = direction;
    ++moveRequests_;
}

void Character::StopMoving() {
    isMoving = false;
    isInversed = false;
}

Platform::Task Character::ProcessGravity() { co_return; }

Platform::Task Character::PlayLevelPassedAnimation() { co_return; }

void Character::EyesFollow(const Platform::Vector3& /*position*/) {}

void Character::StopEyesFollowing() {}

void Character::ReportState(nlohmann::json& out) const {
    out["isMoving"] = isMoving;
    out["isFalling"] = isFalling;
    out["isInversed"] = isInversed;
    out["up"] = {transform().up().x, transform().up().y, transform().up().z};
    out["moveRequests"] = moveRequests_;
    out["lastMoveDirection"] = {lastMoveDirection_.x, lastMoveDirection_.y, lastMoveDirection_.z};
}

}  // namespace Plenara
