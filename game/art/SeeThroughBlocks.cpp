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

Vector3 Centre(const glm::ivec3& c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

glm::ivec3 CellAt(const Vector3& p) {
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), static_cast<int>(std::lround(p.z))};
}

// Where the segment from `from` along `along` (0 … 1) first enters the box
// about `centre` of half size `half`, or a negative number when it misses.
float Enters(const Vector3& from, const Vector3& along, const Vector3& centre, float half) {
    float near = 0.0f;
    float far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = centre[axis] - half - from[axis];
        const float high = centre[axis] + half - from[axis];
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

std::vector<glm::ivec3> SeeThroughBlocks::Hiding(const std::vector<glm::ivec3>& cells, const Vector3& eye,
                                                 const Vector3& target, float margin) {
    std::vector<std::pair<float, glm::ivec3>> hit;
    const Vector3 along = target - eye;
    for (const glm::ivec3& cell : cells) {
        const float t = Enters(eye, along, Centre(cell), 0.5f + margin);
        if (t >= 0.0f) hit.emplace_back(t, cell);
    }
    std::sort(hit.begin(), hit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::ivec3> out;
    for (const auto& [t, cell] : hit) out.push_back(cell);
    return out;
}

void SeeThroughBlocks::LateUpdate() {
    const Game* game = Game::Instance(engine());
    const Platform::Camera* camera = Platform::Camera::Main(engine());
    if (!game || !game->character() || !camera) return;
    std::vector<glm::ivec3> solid = cells;
    for (const Platform::Transform* box : boxes) {
        if (box && box->gameObject().activeInHierarchy()) solid.push_back(CellAt(box->position()));
    }
    const Vector3 eye = camera->transform().position();
    const Platform::Transform& creature = game->character()->transform();
    const Vector3 middle = creature.position() + creature.up() * Dimensions::CREATURE_COLLIDER_CENTER.y;
    std::vector<glm::ivec3> hiding = Hiding(solid, eye, middle);
    Vector4 goal(0.0f);
    if (diamond && diamond->gameObject().activeInHierarchy()) {
        goal = Vector4(diamond->position(), DIAMOND_CLEAR);
        for (const glm::ivec3& cell : Hiding(solid, eye, diamond->position())) hiding.push_back(cell);
    }
    Ease(hiding, engine().time().deltaTime());
    Write(Vector4(middle, CREATURE_CLEAR), goal);
}

void SeeThroughBlocks::Ease(const std::vector<glm::ivec3>& hiding, float deltaTime) {
    const std::set<glm::ivec3, CellLess> hides(hiding.begin(), hiding.end());
    const float step = deltaTime / EASE_SECONDS;
    for (const glm::ivec3& cell : hides) fades_.emplace(cell, 0.0f);
    for (auto it = fades_.begin(); it != fades_.end();) {
        it->second = std::clamp(it->second + (hides.count(it->first) ? step : -step), 0.0f, 1.0f);
        it = it->second > 0.0f || hides.count(it->first) ? std::next(it) : fades_.erase(it);
    }
}

void SeeThroughBlocks::Write(const Vector4& creature, const Vector4& goal) const {
    // The most faded first, so a crowd of cells beyond the shader's count
    // drops the ones only starting to fade.
    std::vector<std::pair<float, glm::ivec3>> order;
    for (const auto& [cell, fade] : fades_) order.emplace_back(fade, cell);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const int count = std::min(static_cast<int>(order.size()), Platform::BlockCues::MAX_FADES);
    for (const auto& material : materials) {
        if (!material) continue;
        material->SetFloat("_FadeCount", static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            const auto& [fade, cell] = order[static_cast<std::size_t>(i)];
            material->SetVector(Platform::BlockCues::Element("_FadeCells", i), Vector4(Centre(cell), Smooth(fade)));
        }
        material->SetVector("_SeeThroughA", creature);
        material->SetVector("_SeeThroughB", goal);
    }
}

}  // namespace Plenara
