#include "game/art/SeeThroughBlocks.h"

#include "game/Dimensions.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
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
    // Kept from frame to frame, so the level's blocks are copied, not allocated, each frame.
    std::vector<Occluder>& solid = solid_;
    solid.assign(blocks.begin(), blocks.end());
    for (const Platform::Transform* box : boxes) {
        if (box && box->gameObject().activeInHierarchy()) solid.push_back({box->position(), Vector3(BOX_HALF)});
    }
    const Vector3 eye = camera->transform().position();
    const Platform::Transform& creature = game->character()->transform();
    const Vector3 middle = creature.position() + creature.up() * Dimensions::CREATURE_COLLIDER_CENTER.y;
    // How wide a pixel is at a distance, on this screen.
    const float height = static_cast<float>(std::max(engine().input().screenHeight(), 1));
    const float pixelPerUnit = 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / height;
    auto margin = [&](const Vector3& target) { return MARGIN_PIXELS * pixelPerUnit * glm::length(target - eye); };
    const std::vector<Occluder> hidingCreature = Hiding(solid, eye, middle, margin(middle));
    std::vector<Occluder> hidingGoal;
    Vector4 goal(0.0f);
    // The diamond is seen through to only when it is the nearer of the two:
    // a block faded over a diamond beyond the creature hid which face it
    // lies on from the players who saw it, and the diamond's glow shows it.
    if (diamond && diamond->gameObject().activeInHierarchy() &&
        glm::length(diamond->position() - eye) < glm::length(middle - eye)) {
        goal = Vector4(diamond->position(), DIAMOND_CLEAR);
        hidingGoal = Hiding(solid, eye, diamond->position(), margin(diamond->position()));
    }
    Ease(hidingCreature, hidingGoal, engine().time().deltaTime());
    Write(Vector4(middle, CREATURE_CLEAR), goal);
}

void SeeThroughBlocks::Ease(const std::vector<Occluder>& hidingCreature, const std::vector<Occluder>& hidingGoal,
                            float deltaTime) {
    std::set<glm::ivec3, CellLess> hides;
    for (auto& [key, fade] : fades_) fade.hidesCreature = false;
    for (const std::vector<Occluder>* list : {&hidingCreature, &hidingGoal}) {
        for (const Occluder& o : *list) {
            hides.insert(KeyOf(o.centre));
            Fade& fade = fades_.emplace(KeyOf(o.centre), Fade{o}).first->second;
            fade.occluder = o;
            if (list == &hidingCreature) fade.hidesCreature = true;
        }
    }
    const float step = deltaTime / EASE_SECONDS;
    for (auto it = fades_.begin(); it != fades_.end();) {
        const bool hidesNow = hides.count(it->first) > 0;
        float& amount = it->second.amount;
        amount = std::clamp(amount + (hidesNow ? step : -step), 0.0f, 1.0f);
        it = amount > 0.0f || hidesNow ? std::next(it) : fades_.erase(it);
    }
}

void SeeThroughBlocks::Write(const Vector4& creature, const Vector4& goal) const {
    // What hides the creature first, then the most faded, so a crowd beyond
    // the shader's count drops the ones only starting to fade and never
    // those in front of the creature.
    std::vector<const Fade*> order;
    for (const auto& [key, fade] : fades_) order.push_back(&fade);
    std::stable_sort(order.begin(), order.end(), [](const Fade* a, const Fade* b) {
        return std::make_pair(a->hidesCreature, a->amount) > std::make_pair(b->hidesCreature, b->amount);
    });
    const int count = std::min(static_cast<int>(order.size()), Platform::BlockCues::MAX_FADES);
    for (const auto& material : materials) {
        if (!material) continue;
        material->SetFloat("_FadeCount", static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            const Fade& f = *order[static_cast<std::size_t>(i)];
            material->SetVector(Platform::BlockCues::Element("_FadeCells", i),
                                Vector4(f.occluder.centre, Smooth(f.amount)));
            material->SetVector(Platform::BlockCues::Element("_FadeHalves", i), Vector4(f.occluder.half, 0.0f));
        }
        material->SetVector("_SeeThroughA", creature);
        material->SetVector("_SeeThroughB", goal);
    }
}

}  // namespace Plenara
