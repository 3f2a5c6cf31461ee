/*
 * Gathers the shadow casters once per late update and writes that same list into each material as
 * a count and two arrays of vectors. Position and radius share one vector, direction and reach the
 * other.
 */
#include "game/art/ContactShadows.h"

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/GameObject.h"
#include "platform/render/BlockCues.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace Plenara {

using Platform::BlockCues::Element;

std::vector<ContactShadows::Caster> ContactShadows::Casters() {
    std::vector<Caster> casters;
    const Game* game = Game::Instance(engine());
    if (game && game->character() && game->character()->gameObject().activeInHierarchy()) {
        const Platform::Transform& creature = game->character()->transform();
        casters.push_back({creature.position(), -creature.up(), CREATURE_RADIUS, FALL_REACH});
    }
    for (const Platform::Transform* shadow : boxShadows) {
        if (shadow && shadow->gameObject().activeInHierarchy())
            casters.push_back({shadow->position(), shadow->forward(), BOX_RADIUS, FALL_REACH});
    }
    // The goal gives the place and the direction; the diamond itself only decides whether the
    // shadow is there, so it goes when the diamond is hidden.
    if (goal && diamond && diamond->gameObject().activeInHierarchy())
        casters.push_back({goal->position(), -goal->up(), DIAMOND_RADIUS, DIAMOND_REACH});
    return casters;
}

void ContactShadows::Write(Platform::Material& material, const std::vector<Caster>& casters) {
    // Casters past MAX_SHADOWS are dropped from the end of the list, so the diamond goes first and
    // the creature last. Slots beyond the count keep their old values.
    const int count = std::min(static_cast<int>(casters.size()), Platform::BlockCues::MAX_SHADOWS);
    material.SetFloat("_ShadowCount", static_cast<float>(count));
    for (int i = 0; i < count; ++i) {
        const Caster& c = casters[static_cast<std::size_t>(i)];
        material.SetVector(Element("_ShadowCasters", i), Platform::Vector4(c.contact, c.radius));
        material.SetVector(Element("_ShadowDowns", i), Platform::Vector4(c.down, c.reach));
    }
}

void ContactShadows::LateUpdate() {
    const std::vector<Caster> casters = Casters();
    for (const auto& material : materials) {
        if (material) Write(*material, casters);
    }
}

}  // namespace Plenara
