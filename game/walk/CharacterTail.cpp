#include "game/walk/CharacterTail.h"

#include "game/walk/Character.h"
#include "platform/core/Engine.h"

namespace Plenara {

// As a child the tail would still be carried along during a fall, and skipping the copy would not
// hold it.
void CharacterTail::Start() { transform().SetParent(nullptr, true); }

const Platform::Transform* CharacterTail::Followed() const {
    const Character* character = Character::Instance(engine());
    if (!character) return nullptr;
    // The visible creature turns on its "Model" to face where it walks.
    const Platform::Transform* model = character->transform().Find("Model");
    return model ? model : &character->transform();
}

void CharacterTail::LateUpdate() {
    const Platform::Transform* followed = Followed();
    if (!followed) return;
    const Character& character = *Character::Instance(engine());
    // Once a fall has begun the tail stays where it was until the creature
    // lands, or, over the void, until the step is over and taken back.
    frozen_ = character.isFalling || (character.isMoving && character.fallingIntoTheVoid());
    if (frozen_) return;
    transform().SetPositionAndRotation(followed->position(), followed->rotation());
}

}  // namespace Plenara
