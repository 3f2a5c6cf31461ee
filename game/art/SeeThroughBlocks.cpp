#include "game/art/SeeThroughBlocks.h"

#include "game/Dimensions.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/render/BlockCues.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace Plenara {

namespace {

using Platform::Vector3;
using Platform::Vector4;

glm::ivec3 KeyOf(const Vector3& p) {
    const Vector3 q = p * 4.0f;
    return {static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)), static_cast<int>(std::lround(q.z))};
}

// Where the segment from `from` along `along` (0 … 1) first enters the box
// about `centre` of half size `half`, or a negative number when it misses.
float Enters(const Vector3& from, const Vector3& along, const Vector3& centre, const Vector3& half) {
    float near = 0.0f;
    float far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = centre[axis] - half[axis] - from[axis];
        const float high = centre[axis] + half[axis] - from[axis];
        if (std::fabs(along[axis]) < 1e-6f) {
            if (low > 0.0f || high < 0.0f) return -1.0f;
            continue;
        }
        float t0 = low / along[axis];
        float t1 = high / along[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1.0f;
    }
    return near;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::vector<SeeThroughBlocks::Occluder> SeeThroughBlocks::Hiding(const std::vector<Occluder>& occluders,
                                                                 const Vector3& eye, const Vector3& target,
                                                                 float margin) {
    std::vector<std::pair<float, Occluder>> hit;
    const Vector3 along = target - eye;
    for (const Occluder& o : occluders) {
        const float t = Enters(eye, along, o.centre, o.half + Vector3(margin));
        if (t >= 0.0f) hit.emplace_back(t, o);
    }
    std::stable_sort(hit.begin(), hit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Occluder> out;
    for (const auto& [t, o] : hit) out.push_back(o);
    return out;
}

void SeeThroughBlocks::LateUpdate() {
    const Game* game = Game::Instance(engine());
    const Platform::Camera* camera = Platform::Camera::Main(engine());
    if (!game || !game->character() || !camera) return;
    std::vector<Occluder> solid = blocks;
    for (const Platform::Transform* box : boxes) {
        if (box && box->gameObject().activeInHierarchy()) solid.push_back({box->position(), Vector3(BOX_HALF)});
    }
    const Vector3 eye = camera->transform().position();
    const Platform::Transform& creature = game->character()->transform();
    const Vector3 middle = creature.position() + creature.up() * Dimensions::CREATURE_COLLIDER_CENTER.y;
    std::vector<Occluder> hiding = Hiding(solid, eye, middle);
    Vector4 goal(0.0f);
    if (diamond && diamond->gameObject().activeInHierarchy()) {
        goal = Vector4(diamond->position(), DIAMOND_CLEAR);
        for (const Occluder& o : Hiding(solid, eye, diamond->position())) hiding.push_back(o);
    }
    Ease(hiding, engine().time().deltaTime());
    Write(Vector4(middle, CREATURE_CLEAR), goal);
}

void SeeThroughBlocks::Ease(const std::vector<Occluder>& hiding, float deltaTime) {
    std::set<glm::ivec3, CellLess> hides;
    for (const Occluder& o : hiding) {
        hides.insert(KeyOf(o.centre));
        fades_.emplace(KeyOf(o.centre), std::make_pair(o, 0.0f));
    }
    const float step = deltaTime / EASE_SECONDS;
    for (auto it = fades_.begin(); it != fades_.end();) {
        const bool hidesNow = hides.count(it->first) > 0;
        float& fade = it->second.second;
        fade = std::clamp(fade + (hidesNow ? step : -step), 0.0f, 1.0f);
        it = fade > 0.0f || hidesNow ? std::next(it) : fades_.erase(it);
    }
}

void SeeThroughBlocks::Write(const Vector4& creature, const Vector4& goal) const {
    // The most faded first, so a crowd beyond the shader's count drops the
    // ones only starting to fade.
    std::vector<std::pair<Occluder, float>> order;
    for (const auto& [key, faded] : fades_) order.push_back(faded);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const int count = std::min(static_cast<int>(order.size()), Platform::BlockCues::MAX_FADES);
    for (const auto& material : materials) {
        if (!material) continue;
        material->SetFloat("_FadeCount", static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            const auto& [o, fade] = order[static_cast<std::size_t>(i)];
            material->SetVector(Platform::BlockCues::Element("_FadeCells", i), Vector4(o.centre, Smooth(fade)));
            material->SetVector(Platform::BlockCues::Element("_FadeHalves", i), Vector4(o.half, 0.0f));
        }
        material->SetVector("_SeeThroughA", creature);
        material->SetVector("_SeeThroughB", goal);
    }
}

}  // namespace Plenara
