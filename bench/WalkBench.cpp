// Cost of the walk-node queries the creature asks at the start of every step:
// which edge a direction points at, and the world path over that edge.

#include "game/walk/CenterPoint.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

using namespace Platform;
using Plenara::CenterPoint;
using Plenara::CurveType;

namespace {

// A node on a tilted block face, so no rotation is trivially the identity.
CenterPoint* MakeNode(Engine& engine) {
    GameObject* object = engine.CreateObject("Node");
    object->transform().SetPosition({3, 1, -2});
    object->transform().SetRotation(Math::Euler(30, 45, 60));
    return object->AddComponent<CenterPoint>();
}

// Swipe-like directions around the node, cycled so each call sees new input.
std::array<Vector3, 8> Directions(const CenterPoint& node) {
    const Transform& t = node.transform();
    return {t.forward(),
            t.right(),
            -t.forward(),
            -t.right(),
            t.forward() + 0.3f * t.right(),
            t.right() - 0.2f * t.forward() + 0.5f * t.up(),
            -t.forward() - 0.4f * t.right(),
            -t.right() + 0.1f * t.forward()};
}

void BM_FindClosestDirection(benchmark::State& state) {
    Engine engine;
    CenterPoint* node = MakeNode(engine);
    const auto directions = Directions(*node);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(node->FindClosestDirection(directions[i]));
        i = (i + 1) % directions.size();
    }
}
BENCHMARK(BM_FindClosestDirection);

void BM_GetPath(benchmark::State& state, CurveType curve) {
    Engine engine;
    CenterPoint* node = MakeNode(engine);
    node->forward = node->right = node->back = node->left = curve;
    const auto directions = Directions(*node);
    std::size_t i = 0;
    for (auto _ : state) {
        auto path = node->GetPath(directions[i]);
        benchmark::DoNotOptimize(path.data());
        i = (i + 1) % directions.size();
    }
}
BENCHMARK_CAPTURE(BM_GetPath, normal, CurveType::normal);
BENCHMARK_CAPTURE(BM_GetPath, convex, CurveType::convex);
BENCHMARK_CAPTURE(BM_GetPath, twistClockwise, CurveType::twistClockwise);
BENCHMARK_CAPTURE(BM_GetPath, stairsFromLeftSide, CurveType::stairsFromLeftSide);

}  // namespace
