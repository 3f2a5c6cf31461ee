// Cost of the physics queries in a level-sized world: about 2000 unit blocks
// stacked in columns on a grid, with a walk-node trigger on half of the column
// tops. Each iteration is one query, cycling through a fixed set drawn from a
// seeded generator, so the figures read directly as time per query.

#include "game/Layers.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

using namespace Platform;

namespace {

constexpr int LEVEL_SIDE = 32;  // columns per side
constexpr std::size_t QUERY_COUNT = 4096;
constexpr float INFINITE = std::numeric_limits<float>::infinity();
const Vector3 NODE_HALF{0.1f, 0.1f, 0.1f};

// The block the move benchmarks slide: its lower faces sit on even coordinates,
// so a short step keeps it inside its cell of the broad phase.
constexpr int MOVER_X = 14;
constexpr int MOVER_Z = 16;

struct Level {
    PhysicsWorld world;
    std::vector<Vector3> tops;  // centre of the top face of every column
    PhysicsWorld::Handle mover = PhysicsWorld::INVALID_HANDLE;
    float highest = 0.0f;
};

// One to three blocks per column, in a pattern with no long flat runs.
int ColumnHeight(int x, int z) { return 1 + (x * 7 + z * 13 + (x * z) % 5) % 3; }

Level& TheLevel() {
    static Level level = [] {
        Level l;
        const int nodeLayer = Plenara::Layers::CenterPointLayer;
        for (int x = 0; x < LEVEL_SIDE; ++x) {
            for (int z = 0; z < LEVEL_SIDE; ++z) {
                const int height = ColumnHeight(x, z);
                for (int y = 0; y < height; ++y) {
                    ColliderDesc block;
                    block.box.center = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                        static_cast<float>(z) + 0.5f};
                    const PhysicsWorld::Handle handle = l.world.Add(block);
                    if (x == MOVER_X && z == MOVER_Z && y == 0) l.mover = handle;
                }
                const Vector3 top{static_cast<float>(x) + 0.5f, static_cast<float>(height),
                                  static_cast<float>(z) + 0.5f};
                l.tops.push_back(top);
                l.highest = std::max(l.highest, top.y);
                if ((x + z) % 2 != 0) continue;
                ColliderDesc node;
                node.box = OrientedBox{top, Math::Identity(), NODE_HALF};
                node.layer = nodeLayer;
                node.isTrigger = true;
                l.world.Add(node);
            }
        }
        return l;
    }();
    return level;
}

struct Ray {
    Vector3 origin;
    Vector3 direction;
    float length;
};

Vector3 RandomTop(Random& random) {
    const std::vector<Vector3>& tops = TheLevel().tops;
    return tops[random.Below(static_cast<std::uint32_t>(tops.size()))];
}

Vector3 RandomDirection(Random& random) {
    for (;;) {
        const Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const float length = glm::length(v);
        if (length > 0.1f && length <= 1.0f) return v / length;
    }
}

// What a walking piece asks: down to the ground, ahead along an axis, or anywhere,
// from just above a column top, one to three units long.
std::vector<Ray> ShortRays() {
    Random random(11);
    const Vector3 axes[] = {Math::Right, Math::Left, Math::Forward, Math::Back};
    std::vector<Ray> rays;
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        const Vector3 origin =
            RandomTop(random) + Vector3{random.Range(-0.4f, 0.4f), random.Range(0.1f, 1.5f), random.Range(-0.4f, 0.4f)};
        const float kind = random.Value();
        const Vector3 direction = kind < 0.5f    ? Math::Down
                                  : kind < 0.75f ? axes[random.Below(4)]
                                                 : RandomDirection(random);
        rays.push_back({origin, direction, random.Range(1.0f, 3.0f)});
    }
    return rays;
}

// Rays from the edge of the level straight across it at block heights, with no
// length limit: the walk crosses the whole grid when nothing stops it.
std::vector<Ray> LongRays() {
    Random random(12);
    const float side = static_cast<float>(LEVEL_SIDE);
    std::vector<Ray> rays;
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        const Vector3 from{-1.0f, random.Range(0.5f, TheLevel().highest + 0.5f), random.Range(0.0f, side)};
        const Vector3 to{side + 1.0f, random.Range(0.5f, TheLevel().highest + 0.5f), random.Range(0.0f, side)};
        const bool alongX = random.Value() < 0.5f;
        const Vector3 origin = alongX ? from : Vector3{from.z, from.y, from.x};
        const Vector3 target = alongX ? to : Vector3{to.z, to.y, to.x};
        rays.push_back({origin, Math::Normalized(target - origin), INFINITE});
    }
    return rays;
}

// Unit boxes on the block grid, where a piece is about to move to.
std::vector<OrientedBox> UnitBoxes() {
    Random random(13);
    std::vector<OrientedBox> boxes;
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        const Vector3 top = RandomTop(random);
        const float lift = static_cast<float>(random.Range(-1, 2));
        boxes.push_back({top + Vector3{0.0f, 0.5f + lift, 0.0f}, Math::Identity(), {0.5f, 0.5f, 0.5f}});
    }
    return boxes;
}

// Small spheres around column tops, as the walk-node checks use.
std::vector<Vector3> SphereCenters() {
    Random random(14);
    std::vector<Vector3> centers;
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        centers.push_back(RandomTop(random) +
                          Vector3{random.Range(-0.5f, 0.5f), random.Range(-0.2f, 0.6f), random.Range(-0.5f, 0.5f)});
    }
    return centers;
}

void RunRays(benchmark::State& state, const std::vector<Ray>& rays) {
    const PhysicsWorld& world = TheLevel().world;
    std::size_t i = 0;
    std::size_t hits = 0;
    ShapeHit hit;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        const bool found = world.Raycast(ray.origin, ray.direction, hit, ray.length);
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(i);
    state.counters["colliders"] = static_cast<double>(world.Count());
}

void BM_PhysicsShortRay(benchmark::State& state) {
    static const std::vector<Ray> rays = ShortRays();
    RunRays(state, rays);
}
BENCHMARK(BM_PhysicsShortRay);

void BM_PhysicsLongRayAcrossLevel(benchmark::State& state) {
    static const std::vector<Ray> rays = LongRays();
    RunRays(state, rays);
}
BENCHMARK(BM_PhysicsLongRayAcrossLevel);

void BM_PhysicsOverlapUnitBox(benchmark::State& state) {
    static const std::vector<OrientedBox> boxes = UnitBoxes();
    const PhysicsWorld& world = TheLevel().world;
    std::vector<void*> found;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        found.clear();
        world.OverlapBox(boxes[i++ % boxes.size()], found);
        total += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_PhysicsOverlapUnitBox);

void BM_PhysicsOverlapSphere(benchmark::State& state) {
    static const std::vector<Vector3> centers = SphereCenters();
    const PhysicsWorld& world = TheLevel().world;
    std::vector<void*> found;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        found.clear();
        world.OverlapSphere(centers[i++ % centers.size()], 0.3f, found);
        total += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(i);
}
BENCHMARK(BM_PhysicsOverlapSphere);

// One block sliding: a step that stays within its cells, or one that crosses
// into other cells and refiles it. The moves alternate, so the level is left as
// it was.
void RunMove(benchmark::State& state, const Vector3& step) {
    Level& level = TheLevel();
    const PhysicsWorld::Handle mover = level.mover;
    const OrientedBox home = level.world.Get(mover).box;
    const OrientedBox moved{home.center + step, home.rotation, home.halfExtents};
    bool away = false;
    for (auto _ : state) {
        away = !away;
        level.world.SetBox(mover, away ? moved : home);
    }
    level.world.SetBox(mover, home);
}

void BM_PhysicsSetBoxWithinCells(benchmark::State& state) { RunMove(state, {0.0f, 0.0f, 0.1f}); }
BENCHMARK(BM_PhysicsSetBoxWithinCells);

void BM_PhysicsSetBoxAcrossCells(benchmark::State& state) { RunMove(state, {0.0f, 0.0f, 2.0f}); }
BENCHMARK(BM_PhysicsSetBoxAcrossCells);

}  // namespace
