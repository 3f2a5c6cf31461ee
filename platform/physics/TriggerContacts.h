#pragma once
// The frame stage that finds trigger contacts: each frame, before the
// per-frame handlers, every pair of overlapping colliders where one side
// belongs to a rigid body and at least one is a trigger; pairs that were not
// touching in the previous frame are delivered to both sides as an enter.

#include "platform/core/FrameStage.h"

#include <set>
#include <utility>
#include <vector>

namespace Platform {

class BoxCollider;
class Engine;
class Physics;

class TriggerContacts : public FrameStage {
public:
    TriggerContacts(Engine& engine, Physics& physics) : engine_(engine), physics_(physics) {}

    void BeforeUpdates() override;
    void ObjectsDestroying() override;
    void StateRestored() override;

private:
    using Pair = std::pair<const BoxCollider*, const BoxCollider*>;

    // The pairs touching now; those that were not before go to `entered`.
    std::set<Pair> Current(std::vector<std::pair<BoxCollider*, BoxCollider*>>* entered) const;

    Engine& engine_;
    Physics& physics_;
    std::set<Pair> touching_;
};

}  // namespace Platform
