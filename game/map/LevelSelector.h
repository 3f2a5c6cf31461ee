#pragma once
// One level's node on the map. The nodes form a tree through `nexts`; a walk
// of the tree numbers them depth first, lights the reached ones and draws a
// line from each node to every following node that is open. The line into a
// newly opened level draws itself once, with a travelling sparkle.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/math/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class LineRenderer;
class Material;
}  // namespace Platform

namespace Plenara {

class LevelSelector : public ExtendedComponent {
public:
    static constexpr float DRAW_LINE_TIME = 3.0f;
    static constexpr float LINE_WIDTH = 0.15f;
    static constexpr Platform::Color dimmedColor{1.0f, 1.0f, 1.0f, 0.1f};
    static constexpr Platform::Color highlightColor{0.75f, 0.75f, 0.75f, 0.5f};

    static void DescribeFields(Platform::FieldList<LevelSelector>& f);

    std::vector<LevelSelector*> nexts;
    // Given by the map's art before the nodes wake up.
    std::shared_ptr<Platform::Material> lineRendererMaterial;
    std::vector<Platform::LineRenderer*> lineRenderers;
    int levelIndex = 1;
    bool highlighted = false;
    bool dim = false;

    // This node's own material; its "_TintColor" shows the node's state.
    Platform::Material* material() const { return material_; }

    // Numbers this node and its subtree from `levelIndex`, lights the nodes up
    // to `drawLinesToLevel`, draws their lines and animates the line into
    // `lastCompletedLevel` (the next level) when it is new. Returns the
    // number of nodes below this one.
    int DrawLines(int levelIndex, int drawLinesToLevel, int lastCompletedLevel);
    // Numbers the nodes like DrawLines and draws every line from scratch,
    // staggered by the index of the node it leads to; `onComplete` runs when
    // the line into `lastLevel` is drawn.
    int DrawLinesForEndingAnimation(int levelIndex, int lastLevel, const std::function<void()>& onComplete);
    Platform::LineRenderer* AddLineRenderer();
    Platform::Task AnimateLineRenderer(Platform::LineRenderer* lineRenderer, Platform::Vector3 from,
                                       Platform::Vector3 to, LevelSelector* next, float time, float delay = 0.0f,
                                       bool playAudio = true, std::function<void()> onComplete = {});

    // Numbers the tree under `root` without touching anything else, so the
    // map can tell which nodes a build with fewer levels leaves out.
    static int Number(LevelSelector& root, int levelIndex = 1);
    // Every walk over the map follows `nexts` from the first node, so they
    // must form a tree: drops each link to a node already reached (a loop, or
    // a node with two parents) and returns the names of the dropped links.
    static std::vector<std::string> CutToTree(LevelSelector& root);

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    void TakeIndex(int index);
    void SetTint(const Platform::Color& color);

    Platform::Material* material_ = nullptr;
};

}  // namespace Plenara
