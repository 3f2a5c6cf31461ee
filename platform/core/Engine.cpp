/*
 * Carries components from attachment to removal, using flags on the component and queues on the
 * engine. Attach wakes a component, or holds it back while a batch is open; waking an enabled one
 * calls OnEnable and queues its Start, which Frame runs before the update handlers. Destroy marks
 * and queues, and EndOfFrame runs the last handlers and frees the memory. The lists hold plain
 * pointers to components that their objects own, so CompactLists must run after the flags are set
 * and before anything is freed.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <typeindex>
#include <unordered_set>

namespace Platform {

// The constructor, the destructor and Instantiate live with the services
// they reach, in platform/PlatformServices.cpp.

void Engine::Shutdown() {
    // Tear the scene down through the normal path so destruction handlers run
    // and colliders leave the physics world before it goes.
    for (auto& object : objects_) object->keptAcrossLoads_ = false;
    // ClearScene passes over kept roots, which is why the flag was cleared on all objects first.
    ClearScene();
}

// --- objects ------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name, nextObjectId_++));
    GameObject* object = objects_.back().get();
    if (parent) object->transform().SetParent(parent, false);
    return object;
}

void Engine::Attach(GameObject& object, Component& component) {
    // Points at the registry's own string, or at its static empty one, so nothing is copied per
    // component.
    component.typeName_ = &registry_.NameOf(component);
    components_.push_back(&component);
    const ComponentType* type = registry_.Find(std::type_index(typeid(component)));
    // An unregistered type has no description to consult, so it joins both frame lists and its
    // handlers may be the empty base ones.
    if (!type || type->updates) updaters_.push_back(&component);
    if (!type || type->lateUpdates) lateUpdaters_.push_back(&component);
    if (batchDepth_ > 0) {
        // Queued even if the object is inactive, because activity is judged when the batch ends.
        // Outside a batch, a component on an inactive object waits for OnActivationChanged
        // instead.
        awakeQueue_.push_back(&component);
    } else if (object.activeInHierarchy()) {
        Awaken(component);
    }
}

void Engine::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an Awake that switches its own object off and on can't lead back
    // into a second Awake.
    c.awoken_ = true;
    c.Awake();
    // Awake may have turned the object off or destroyed it.
    if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy()) EnableNow(c);
}

void Engine::EnableNow(Component& c) {
    c.OnEnable();
    QueueStart(c);
}

void Engine::DisableNow(Component& c) { c.OnDisable(); }

void Engine::QueueStart(Component& c) {
    // Start runs once in a component's life, so enabling it again later doesn't queue it;
    // startQueued_ keeps a component that is toggled before its Start from being listed twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Engine::EndBatch() {
    // Inner batches just count down: with two open, the first end leaves the depth at 1 and wakes
    // nothing.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> pending;
    // Swapped out because an Awake may open a batch of its own, which fills and drains awakeQueue_
    // while this list is being walked. A component listed twice is harmless, since Awaken ignores
    // one already awake.
    pending.swap(awakeQueue_);
    for (Component* c : pending) {
        if (!c->destroyed_ && c->owner_->activeInHierarchy()) Awaken(*c);
    }
}

void Engine::OnActivationChanged(GameObject& object, bool active) {
    auto& comps = object.components_;
    // Goes by index because a handler may add components and make the vector reallocate; the
    // component behind the reference stays where it is.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (active) {
            if (!c.awoken_) {
                if (batchDepth_ > 0) {
                    awakeQueue_.push_back(&c);
                } else {
                    Awaken(c);
                }
            } else if (c.enabled_) {
                EnableNow(c);
            }
        } else {
            if (c.awoken_ && c.enabled_) DisableNow(c);
            // Stopped whether or not the component is awake or enabled, and after OnDisable, so
            // tasks started in that handler are stopped too.
            tasks_.StopAll(&c);
        }
    }
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    for (Transform* child : object.transform().children()) Destroy(child->gameObject());
    // Only the top of a destroyed subtree is queued. For A with child B, A is marked first, so B
    // finds its parent marked and stays out. If B was destroyed earlier both are queued, and
    // DestroyNow filters the repeat.
    if (!object.transform().parent() || !object.transform().parent()->gameObject().destroyed_) {
        destroyQueue_.push_back(&object);
    }
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyImmediate(std::vector<GameObject*>{&object}); }

void Engine::DestroyImmediate(const std::vector<GameObject*>& objects) {
    std::vector<GameObject*> roots;
    for (GameObject* object : objects) {
        // The parent is already marked, so this object goes with it.
        if (object->transform().parent() && object->transform().parent()->gameObject().destroyed_) continue;
        roots.push_back(object);
    }
    DestroyNow(roots);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because ClearScene looks at roots alone; asking for a child
    // therefore keeps the whole tree.
    Transform* root = object.transform().root();
    root->gameObject().keptAcrossLoads_ = true;
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (object->name == nameOrPath) return object.get();
            continue;
        }
        // For "UI/Canvas/Undo" the root must be named "UI" and the rest, "Canvas/Undo", is looked
        // up below it. If that fails or is inactive, the search moves on to the next root of the
        // same name.
        if (object->transform().parent() || object->name != nameOrPath.substr(0, slash)) continue;
        Transform* found = object->transform().Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
    return nullptr;
}

void Engine::ReportContentError(const std::string& message) {
    contentErrors_.push_back(message);
    log_.Error(message);
}

void Engine::SendTriggerEnter(GameObject& to, BoxCollider& other) {
    auto& comps = to.components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.started_ && c.enabled_ && !c.destroyed_ && to.activeInHierarchy()) c.OnTriggerEnter(other);
    }
}

// --- the frame ----------------------------------------------------------------

void Engine::StateRestored() {
    for (auto& stage : stages_) stage->StateRestored();
}

void Engine::Frame(float deltaTime) {
    // Time goes first because the log and the tasks take their frame number from it.
    time_.BeginFrame(deltaTime);
    log_.SetFrame(static_cast<int>(time_.frameCount()));
    tasks_.BeginFrame(time_.frameCount());
    for (auto& stage : stages_) stage->BeginFrame(deltaTime);
    input_.BeginFrame();
    RunPendingStarts();
    for (auto& stage : stages_) stage->BeforeUpdates();

    // The count is taken before the loop, so components attached by an Update are not visited in
    // this pass. They would be skipped anyway: their Start is due next frame.
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->Update();
    }
    tasks_.AdvanceAll(static_cast<double>(deltaTime));
    const std::size_t lateCount = lateUpdaters_.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->LateUpdate();
    }
    // Drawn before destruction, so objects destroyed during this frame still exist for the render
    // hook.
    if (onRender) onRender();
    EndOfFrame();
}

void Engine::RunPendingStarts() {
    // Repeats because a Start may create or enable other components; theirs then run in this same
    // call, before any Update.
    while (!startQueue_.empty()) {
        std::vector<Component*> due;
        due.swap(startQueue_);
        for (Component* c : due) {
            // Cleared even when the component is skipped below, so that enabling or activating it
            // later can queue it again.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::EndOfFrame() {
    // Handlers may destroy more things; the loop goes on until both queues are empty, so those go
    // in this frame too.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            GameObject& owner = *c->owner_;
            if (owner.destroyed_) continue;  // goes with its object below
            if (c->awoken_ && c->enabled_ && owner.activeInHierarchy()) c->OnDisable();
            if (c->awoken_) c->OnDestroy();
            tasks_.StopAll(c);
            // Must come before the component is freed below, since the lists still point at it and
            // its flag is read to find it.
            CompactLists();
            auto& listeners = owner.transformListeners_;
            listeners.erase(std::remove(listeners.begin(), listeners.end(), c), listeners.end());
            auto& owned = owner.components_;
            owned.erase(std::remove_if(owned.begin(), owned.end(),
                                       [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                        owned.end());
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        DestroyNow(objects);
    }
    for (auto& stage : stages_) stage->EndFrame();
}

void Engine::DestroyNow(const std::vector<GameObject*>& roots) {
    // Handlers first, over every subtree, while everything still exists. One
    // pass over the engine's lists for all the roots together keeps clearing a
    // scene of N objects linear in N.
    std::vector<GameObject*> subtree;
    // Guards against a root given twice or lying inside another root's subtree, so handlers run
    // once per object.
    std::unordered_set<const GameObject*> seen;
    for (GameObject* root : roots) {
        if (!seen.insert(root).second) continue;
        const std::size_t first = subtree.size();
        subtree.push_back(root);
        // The vector grows while it is walked: children are appended behind their parents, which
        // gives the whole subtree without recursion. All are marked before the first handler runs,
        // so Find no longer returns them.
        for (std::size_t i = first; i < subtree.size(); ++i) {
            subtree[i]->destroyed_ = true;
            for (Transform* child : subtree[i]->transform().children()) {
                if (seen.insert(&child->gameObject()).second) subtree.push_back(&child->gameObject());
            }
        }
    }
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (c.awoken_ && c.enabled_ && object->activeInHierarchy() && !c.destroyed_) c.OnDisable();
            if (c.awoken_) c.OnDestroy();
            // Set after the handlers, for CompactLists, which drops entries by this flag.
            c.destroyed_ = true;
            tasks_.StopAll(&c);
        }
    }
    for (auto& stage : stages_) stage->ObjectsDestroying();
    CompactLists();
    // Done while parent and child both exist. Descendants need no detaching, as their parents go
    // with them.
    for (GameObject* root : roots) root->transform().Detach();
    // Only these subtrees go: other objects already flagged for destruction are
    // still queued and get their own handlers.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&seen](const std::unique_ptr<GameObject>& o) { return seen.count(o.get()) > 0; }),
                   objects_.end());
}

void Engine::CompactLists() {
    // One pass removes everything marked, not just one component, and remove_if keeps the order of
    // the rest, which the update handlers follow.
    auto gone = [](const Component* c) { return c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), gone), lateUpdaters_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
    awakeQueue_.erase(std::remove_if(awakeQueue_.begin(), awakeQueue_.end(), gone), awakeQueue_.end());
}

void Engine::ClearScene() {
    for (auto& object : objects_) {
        // Children are reached through their roots in DestroyNow. Objects already marked are in
        // destroyQueue_ themselves or below one that is, and adding them again would repeat them.
        if (!object->transform().parent() && !object->keptAcrossLoads_ && !object->destroyed_) {
            destroyQueue_.push_back(object.get());
            object->destroyed_ = true;
        }
    }
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    DestroyNow(roots);
}

}  // namespace Platform
