/*
 * Starts from the rigid bodies: the colliders under each active body are tested for overlaps, and
 * pairs with a trigger on either side are gathered. touching_ carries a frame's result over to the
 * next, is refilled without messages after a restore, and loses pairs whose objects are being
 * destroyed.
 */
#include "platform/physics/TriggerContacts.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

namespace Platform {

void TriggerContacts::BeforeUpdates() {
    std::vector<std::pair<BoxCollider*, BoxCollider*>> entered;
    // Current reads the previous frame's touching_ before the assignment replaces it. The enters
    // then go out from a local list, which handlers can't disturb by changing touching_.
    touching_ = Current(&entered);
    for (auto& [a, b] : entered) {
        engine_.SendTriggerEnter(a->gameObject(), *b);
        engine_.SendTriggerEnter(b->gameObject(), *a);
    }
}

void TriggerContacts::StateRestored() { touching_ = Current(nullptr); }

std::set<TriggerContacts::Pair> TriggerContacts::Current(
    std::vector<std::pair<BoxCollider*, BoxCollider*>>* entered) const {
    std::set<Pair> current;
    std::vector<BoxCollider*> bodyColliders;
    std::vector<BoxCollider*> touching;
    for (Rigidbody* body : physics_.rigidbodies()) {
        if (!body->isActiveAndEnabled()) continue;
        bodyColliders.clear();
        body->gameObject().GetComponentsInChildren<BoxCollider>(bodyColliders);
        for (BoxCollider* own : bodyColliders) {
            if (!own->isActiveAndEnabled()) continue;
            touching.clear();
            physics_.OverlapCollider(*own, touching);
            for (BoxCollider* other : touching) {
                // Leaves out the collider itself and those whose search for a parent body ends at
                // this same body.
                if (other == own || other->GetComponentInParent<Rigidbody>() == body) continue;
                if (!own->isTrigger && !other->isTrigger) continue;
                const auto key = std::minmax<const BoxCollider*>(own, other);
                if (!current.insert(key).second) continue;
                if (entered && !touching_.count(key)) entered->emplace_back(own, other);
            }
        }
    }
    return current;
}

void TriggerContacts::ObjectsDestroying() {
    // A freed collider's address may be reused by a new one, which must still
    // get its enter.
    for (auto it = touching_.begin(); it != touching_.end();) {
        // Both colliders are read here, so this has to run while destroyed ones still exist in
        // memory.
        if (it->first->gameObject().IsDestroyed() || it->second->gameObject().IsDestroyed()) {
            it = touching_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform
