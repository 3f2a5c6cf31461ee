/*
 * Numbers the map's nodes depth first, tints them by state and draws the lines between them. Awake
 * fetches the material SetTint writes to, so a walk run before it changes no tints. DrawLines and
 * DrawLinesForEndingAnimation recurse through `nexts` and hand animated links to the
 * AnimateLineRenderer coroutine, which goes on after the walk has returned; Update flickers the
 * nodes marked `highlighted`. The recursion has no check for loops, so CutToTree must come first
 * when the links may not form a tree.
 */
#include "game/map/LevelSelector.h"

#include "game/anim/Easing.h"
#include "game/audio/AudioManager.h"
#include "game/map/LevelSelectionController.h"
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <unordered_set>

namespace Plenara {

using Platform::Color;
using Platform::LineRenderer;
using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {
constexpr const char* TINT = "_TintColor";
constexpr float UNLOCK_SOUND_PROGRESS = 0.7f;
constexpr float FLICKER_CHANCE = 0.75f;
constexpr float FLICKER_SPREAD = 0.025f;
constexpr float SPARKLE_CHANCE = 0.95f;
constexpr float ENDING_LINE_TIME = 0.5f;
constexpr float ENDING_LINE_STAGGER = 0.08f;

// Goes from the back so that an erase shifts only entries already looked at; testing before the
// decrement also handles an empty list.
void DropMissing(std::vector<LevelSelector*>& nexts) {
    for (std::size_t i = nexts.size(); i-- > 0;) {
        if (!nexts[i]) nexts.erase(nexts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
}  // namespace

void LevelSelector::DescribeFields(Platform::FieldList<LevelSelector>& f) {
    f.Add("nexts", &LevelSelector::nexts);
    f.Add("dim", &LevelSelector::dim);
}

void LevelSelector::Awake() {
    if (!lineRendererMaterial) engine().log().Error("lineRendererMaterial missing for " + gameObject().name);
    auto* renderer = GetComponent<Platform::Renderer>();
    if (!renderer) {
        engine().log().Error(gameObject().name + ": Material missing!");
        return;
    }
    material_ = &renderer->material();
    SetTint(dimmedColor);
}

void LevelSelector::Update() {
    if (!highlighted) return;
    Platform::Random& random = engine().random();
    // With values spread evenly over 0 to 1, about one frame in four gets past here; otherwise the
    // last tint stays. The new alpha lies between 0.475 and 0.525, or half that for a dim node.
    if (random.Value() <= FLICKER_CHANCE) return;
    Color tint = highlightColor;
    tint.a = random.Range(highlightColor.a - FLICKER_SPREAD, highlightColor.a + FLICKER_SPREAD);
    if (dim) tint.a *= 0.5f;
    SetTint(tint);
}

void LevelSelector::SetTint(const Color& color) {
    if (material_) material_->SetColor(TINT, color);
}

void LevelSelector::TakeIndex(int index) {
    DropMissing(nexts);
    levelIndex = index;
    gameObject().name = "Level - index " + std::to_string(index + 1);
}

// Keeps its own stack, and a node enters `open` once, when first reached, so a loop still ends. If
// A leads to B and C, and B leads to C, then A reaches C first and B -> C is dropped.
std::vector<std::string> LevelSelector::CutToTree(LevelSelector& root) {
    std::vector<std::string> dropped;
    std::unordered_set<const LevelSelector*> reached{&root};
    std::vector<LevelSelector*> open{&root};
    while (!open.empty()) {
        LevelSelector* node = open.back();
        open.pop_back();
        DropMissing(node->nexts);
        auto& nexts = node->nexts;
        for (std::size_t i = 0; i < nexts.size();) {
            if (reached.insert(nexts[i]).second) {
                open.push_back(nexts[i++]);
                continue;
            }
            // The name is built before the erase, and `i` stays put because the next link slides
            // into this slot.
            dropped.push_back(node->gameObject().name + " -> " + nexts[i]->gameObject().name);
            nexts.erase(nexts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return dropped;
}

int LevelSelector::Number(LevelSelector& root, int index) {
    DropMissing(root.nexts);
    root.levelIndex = index;
    int sum = 0;
    for (std::size_t k = 0; k < root.nexts.size(); ++k) {
        // `sum` counts the nodes below the earlier siblings. With node 1 leading to A and B, and A
        // to C: A gets 1+0+0+1 = 2, C gets 3, and B gets 1+1+1+1 = 4. DrawLines and
        // DrawLinesForEndingAnimation use the same formula, so the three must change together.
        sum += Number(*root.nexts[k], index + static_cast<int>(k) + sum + 1);
    }
    return static_cast<int>(root.nexts.size()) + sum;
}

int LevelSelector::DrawLines(int index, int drawLinesToLevel, int lastCompletedLevel) {
    TakeIndex(index);
    if (drawLinesToLevel >= index) {
        highlighted = true;
        SetTint(highlightColor);
    }
    const Vector3 here = transform().position();
    int sum = 0;
    for (std::size_t k = 0; k < nexts.size(); ++k) {
        LevelSelector* child = nexts[k];
        child->levelIndex = index + static_cast<int>(k) + sum + 1;
        const Vector3 there = child->transform().position();
        // With drawLinesToLevel 3 and lastCompletedLevel 4, the lines into 2 and 3 appear whole,
        // the one into 4 animates and 5 gets none.
        if (drawLinesToLevel >= child->levelIndex) {
            AddLineRenderer()->SetPositions({here, there});
        } else if (lastCompletedLevel == child->levelIndex) {
            LineRenderer* line = AddLineRenderer();
            engine().preferences().SetInt(Progress::LINES_DRAWN_TO_LEVEL, lastCompletedLevel);
            StartCoroutine(AnimateLineRenderer(line, here, there, child, DRAW_LINE_TIME));
        }
        sum += child->DrawLines(child->levelIndex, drawLinesToLevel, lastCompletedLevel);
    }
    return static_cast<int>(nexts.size()) + sum;
}

int LevelSelector::DrawLinesForEndingAnimation(int index, int lastLevel, const std::function<void()>& onComplete) {
    TakeIndex(index);
    const Vector3 here = transform().position();
    int sum = 0;
    for (std::size_t k = 0; k < nexts.size(); ++k) {
        LevelSelector* child = nexts[k];
        child->levelIndex = index + static_cast<int>(k) + sum + 1;
        LineRenderer* line = AddLineRenderer();
        const float delay = static_cast<float>(child->levelIndex) * ENDING_LINE_STAGGER;
        // Only the nodes that links lead to are compared with `lastLevel`, so the callback does
        // not run if it names the node the walk began at.
        std::function<void()> done = child->levelIndex == lastLevel ? onComplete : std::function<void()>{};
        StartCoroutine(AnimateLineRenderer(line, here, child->transform().position(), child, ENDING_LINE_TIME, delay,
                                           false, std::move(done)));
        sum += child->DrawLinesForEndingAnimation(child->levelIndex, lastLevel, onComplete);
    }
    return static_cast<int>(nexts.size()) + sum;
}

LineRenderer* LevelSelector::AddLineRenderer() {
    Platform::GameObject* holder =
        engine().CreateObject("Line " + std::to_string(lineRenderers.size() + 1), &transform());
    auto* line = holder->AddComponent<LineRenderer>();
    if (lineRendererMaterial) line->SetSharedMaterial(lineRendererMaterial);
    line->SetWidth(LINE_WIDTH);
    lineRenderers.push_back(line);
    return line;
}

// Takes its arguments by value because the coroutine outlives the call that started it; `line` and
// `next` must stay alive until it ends. `time` divides the frame time, so it has to be above zero.
Task LevelSelector::AnimateLineRenderer(LineRenderer* line, Vector3 from, Vector3 to, LevelSelector* next, float time,
                                        float delay, bool playAudio, std::function<void()> onComplete) {
    next->SetTint(dimmedColor);
    co_await Platform::Seconds{delay};
    if (playAudio) AudioManager::Instance(engine()).Play("Sfx New Level Path");
    float t = 0.0f;
    Platform::GameObject* detailObject = engine().Find("particles_detail");
    auto* particleDetails = detailObject ? detailObject->GetComponent<Platform::ParticleSystem>() : nullptr;
    bool levelUnlockSfx = false;
    while (t < 1.0f) {
        t = Math::Clamp01(t + engine().time().deltaTime() / time);
        // Tested on the linear `t`, not the eased position: in a 3 s line this comes about 2.1 s
        // in. The flag keeps it to one sound, though `t` stays above the mark on later frames.
        if (t > UNLOCK_SOUND_PROGRESS && !levelUnlockSfx) {
            levelUnlockSfx = true;
            if (playAudio) AudioManager::Instance(engine()).Play("Sfx Level Unlock");
        }
        const Vector3 p = from + (to - from) * Easing::Cubic::InOut(t);
        line->SetPositions({from, p});
        if (particleDetails) {
            particleDetails->transform().SetPosition(p);
            if (engine().random().Value() > SPARKLE_CHANCE) particleDetails->Emit(1);
        }
        next->SetTint(Math::Lerp(dimmedColor, highlightColor, t));
        co_await Platform::NextFrame{};
    }
    line->SetPositions({from, to});
    highlighted = true;
    if (onComplete) onComplete();
}

void LevelSelector::ReportState(nlohmann::json& out) const {
    out["levelIndex"] = levelIndex;
    out["highlighted"] = highlighted;
    if (dim) out["dim"] = true;
    out["lines"] = lineRenderers.size();
}

}  // namespace Plenara
