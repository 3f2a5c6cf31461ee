#include "platform/render/RenderLists.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace Platform {

namespace {

std::size_t PlaceOnObject(const Component& c) {
    const auto& all = c.gameObject().components();
    const auto it = std::find_if(all.begin(), all.end(), [&c](const auto& owned) { return owned.get() == &c; });
    return static_cast<std::size_t>(it - all.begin());
}

template <typename T>
void Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return;
    // Enabling mostly happens in creation order, so the place is usually the end.
    auto at = list.end();
    while (at != list.begin() && RenderLists::CreatedBefore(*item, **(at - 1))) --at;
    list.insert(at, item);
}

template <typename T>
void Erase(std::vector<T*>& list, const Component* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Component* c) { return c == item; }), list.end());
}

}  // namespace

RenderLists& RenderLists::Of(Engine& engine) { return engine.Owned<RenderLists>(); }

// Reading the lists leaves the engine as it was; the lists are made on first
// use, which is why the engine's helper slot is not itself const.
const RenderLists& RenderLists::Of(const Engine& engine) { return Of(const_cast<Engine&>(engine)); }

bool RenderLists::CreatedBefore(const Component& a, const Component& b) {
    const std::uint64_t objectA = a.gameObject().id();
    const std::uint64_t objectB = b.gameObject().id();
    if (objectA != objectB) return objectA < objectB;
    return PlaceOnObject(a) < PlaceOnObject(b);
}

void RenderLists::Add(Renderer& renderer) {
    // The kind is looked up once here, not on every frame.
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) {
        Insert(meshes_, mesh);
    } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
        Insert(sprites_, sprite);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&renderer)) {
        Insert(particles_, particles);
    } else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) {
        Insert(lines_, line);
    }
}

void RenderLists::Remove(Renderer& renderer) {
    Erase(meshes_, &renderer);
    Erase(sprites_, &renderer);
    Erase(particles_, &renderer);
    Erase(lines_, &renderer);
}

void RenderLists::Add(Camera& camera) { Insert(cameras_, &camera); }
void RenderLists::Remove(Camera& camera) { Erase(cameras_, &camera); }

}  // namespace Platform
