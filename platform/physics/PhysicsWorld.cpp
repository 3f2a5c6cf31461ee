#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/LayerMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Handles pack a slot index under a generation count; generation 0 is never used,
// so no valid handle is 0.
constexpr int SLOT_BITS = 20;
constexpr std::uint32_t SLOT_MASK = (1u << SLOT_BITS) - 1u;
constexpr std::uint32_t GENERATION_MASK = (1u << (32 - SLOT_BITS)) - 1u;
constexpr std::uint32_t MAX_SLOTS = SLOT_MASK + 1u;
// Direction components below this are treated as exactly zero by the grid walk.
constexpr float RAY_PARALLEL = 1e-12f;

ColliderHandle MakeHandle(std::uint32_t slot, std::uint32_t generation) { return (generation << SLOT_BITS) | slot; }

std::uint32_t NextGeneration(std::uint32_t generation) {
    const std::uint32_t next = (generation + 1u) & GENERATION_MASK;
    return next == 0 ? 1u : next;
}

float MaxAbs(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A ray as the grid walk and the bounds test see it.
struct RayLine {
    Vector3 origin;
    Vector3 direction;
    Vector3 inverse;
    bool parallel[3];
};

RayLine MakeRayLine(const Vector3& origin, const Vector3& direction) {
    RayLine line{origin, direction, {0.0f, 0.0f, 0.0f}, {false, false, false}};
    for (int k = 0; k < 3; ++k) {
        line.parallel[k] = std::fabs(direction[k]) < RAY_PARALLEL;
        line.inverse[k] = line.parallel[k] ? 0.0f : 1.0f / direction[k];
    }
    return line;
}

// Narrows [tMin, tMax] to the part of the ray inside the bounds. It is the
// inner test of every ray against every candidate, so it is inlined and
// branch-free across the axes: the narrowing is decided once at the end.
[[gnu::always_inline]] inline bool ClipToBounds(const RayLine& line, const Bounds3& bounds, float& tMin, float& tMax) {
    bool outside = false;
    for (int k = 0; k < 3; ++k) {
        const float o = line.origin[k];
        if (line.parallel[k]) {
            outside = outside || o < bounds.min[k] || o > bounds.max[k];
            continue;
        }
        const float t1 = (bounds.min[k] - o) * line.inverse[k];
        const float t2 = (bounds.max[k] - o) * line.inverse[k];
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
    }
    return !outside && tMin <= tMax;
}

[[gnu::always_inline]] inline bool ReachesBounds(const RayLine& line, const Bounds3& bounds, float limit) {
    float tMin = 0.0f;
    float tMax = limit;
    return ClipToBounds(line, bounds, tMin, tMax);
}

Bounds3 CellRangeBounds(const CellRange& range, const SpatialHash& grid) {
    const auto corner = [&grid](const CellCoord& c) {
        return Vector3{grid.CellStart(c.x), grid.CellStart(c.y), grid.CellStart(c.z)};
    };
    return {corner(range.min), corner({range.max.x + 1, range.max.y + 1, range.max.z + 1})};
}

// Where the ray crosses the far boundary of a cell along one axis, computed afresh
// from the cell index: adding a per-cell step instead drifts by an ulp or so a cell,
// which over a long ray leaves the walk cells away from the ray.
float CellExit(const RayLine& line, int axis, int cell, int step, const SpatialHash& grid) {
    const float boundary = grid.CellStart(cell + (step > 0 ? 1 : 0));
    return (boundary - line.origin[axis]) * line.inverse[axis];
}

// How far a filed collider's grown bounds reach past its own: twice its tolerance,
// and half as much again for the rounding of the bounds and of the queries' cells.
float FilingMargin(const BoxFrame& frame) { return 3.0f * frame.tolerance; }

// Slack of the grid walk's stopping test: the cell boundaries it computes are a few
// ulps off, and stopping a little late only costs a lookup.
float WalkSlack(float t) { return 1e-5f * (1.0f + std::fabs(t)); }

}  // namespace

struct PhysicsWorld::Ray {
    RayLine line;
    float maxDistance;
    Filter filter;
};

bool PhysicsWorld::Filter::Accepts(const Hot& entry) const {
    if ((entry.flags & FLAG_LIVE_ENABLED) == 0) return false;
    if (!everyLayer && (entry.layerBit & layerMask) == 0) return false;
    return includeTriggers || (entry.flags & FLAG_TRIGGER) == 0;
}

PhysicsWorld::PhysicsWorld() : grid(CELL_SIZE) {}

// --- colliders -------------------------------------------------------------

PhysicsWorld::Handle PhysicsWorld::Add(const ColliderDesc& desc) {
    std::uint32_t id = 0;
    if (!freeSlots.empty()) {
        id = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (slots.size() >= MAX_SLOTS) return INVALID_HANDLE;
        id = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        hot.emplace_back();
        visitStamps.push_back(0);
    }
    Slot& slot = slots[id];
    slot.desc = desc;
    slot.order = nextOrder++;
    slot.alive = true;
    File(id, Locate(desc.box));
    RefreshFlags(id);
    ++liveCount;
    return MakeHandle(id, slot.generation);
}

void PhysicsWorld::Remove(Handle handle) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    Unfile(id);
    Slot& slot = slots[id];
    slot.alive = false;
    slot.desc = ColliderDesc{};
    slot.generation = NextGeneration(slot.generation);
    hot[id] = Hot{};
    freeSlots.push_back(id);
    --liveCount;
}

void PhysicsWorld::SetBox(Handle handle, const OrientedBox& box) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    Slot& slot = slots[id];
    slot.desc.box = box;
    const Placement placement = Locate(box);
    if (slot.inGrid && placement.inGrid && placement.cells == slot.cells) {
        // The common case for a moving collider: same cells, nothing to refile.
        slot.frame = placement.frame;
        hot[id].bounds = placement.bounds;
        hot[id].tolerance = placement.frame.tolerance;
        filingMargin = std::max(filingMargin, FilingMargin(placement.frame));
        return;
    }
    Unfile(id);
    File(id, placement);
}

void PhysicsWorld::SetLayer(Handle handle, int layer) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    slots[id].desc.layer = layer;
    RefreshFlags(id);
}

void PhysicsWorld::SetTrigger(Handle handle, bool isTrigger) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    slots[id].desc.isTrigger = isTrigger;
    RefreshFlags(id);
}

void PhysicsWorld::SetEnabled(Handle handle, bool enabled) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    slots[id].desc.enabled = enabled;
    RefreshFlags(id);
}

void PhysicsWorld::SetOwner(Handle handle, void* owner) {
    const std::uint32_t id = SlotIndexOf(handle);
    if (id == slots.size()) return;
    slots[id].desc.owner = owner;
}

bool PhysicsWorld::IsValid(Handle handle) const { return SlotIndexOf(handle) != slots.size(); }

const ColliderDesc& PhysicsWorld::Get(Handle handle) const {
    static const ColliderDesc NONE = [] {
        ColliderDesc desc;
        desc.enabled = false;
        return desc;
    }();
    const std::uint32_t id = SlotIndexOf(handle);
    return id == slots.size() ? NONE : slots[id].desc;
}

float PhysicsWorld::RayTieWindow(const Vector3& origin, float nearest) {
    return CONTACT_TOLERANCE_RELATIVE * std::max(1.0f, MaxAbs(origin) + nearest);
}

std::uint32_t PhysicsWorld::SlotIndexOf(Handle handle) const {
    const std::uint32_t id = handle & SLOT_MASK;
    const std::uint32_t generation = handle >> SLOT_BITS;
    if (id >= slots.size()) return static_cast<std::uint32_t>(slots.size());
    const Slot& slot = slots[id];
    if (!slot.alive || slot.generation != generation) return static_cast<std::uint32_t>(slots.size());
    return id;
}

PhysicsWorld::Placement PhysicsWorld::Locate(const OrientedBox& box) const {
    Placement placement;
    placement.frame = MakeFrame(box);
    // Grown by twice the contact tolerance, so a contact the exact tests accept lies
    // well inside the cells the collider is filed under, whatever the rounding.
    const Bounds3 own = WorldBounds(placement.frame);
    placement.bounds = Grow(own, 2.0f * placement.frame.tolerance);
    // Filed by its own bounds, not the grown ones: grid blocks' faces lie on cell
    // boundaries, and the growth would put each block in eight cells. Queries look
    // into the neighbouring cells where the margin matters instead.
    placement.inGrid = FilingMargin(placement.frame) <= MAX_FILING_MARGIN &&
                       grid.CoveringRangeOf(own, placement.cells) &&
                       SpatialHash::CellCount(placement.cells) <= MAX_CELLS_PER_COLLIDER;
    return placement;
}

void PhysicsWorld::File(std::uint32_t id, const Placement& placement) {
    Slot& slot = slots[id];
    slot.frame = placement.frame;
    slot.inGrid = placement.inGrid;
    slot.cells = placement.cells;
    hot[id].bounds = placement.bounds;
    hot[id].tolerance = placement.frame.tolerance;
    if (placement.inGrid) {
        grid.Insert(id, placement.cells);
        filingMargin = std::max(filingMargin, FilingMargin(placement.frame));
        return;
    }
    oversized.push_back(id);
}

void PhysicsWorld::Unfile(std::uint32_t id) {
    const Slot& slot = slots[id];
    if (slot.inGrid) {
        grid.Remove(id, slot.cells);
        return;
    }
    oversized.erase(std::find(oversized.begin(), oversized.end(), id));
}

void PhysicsWorld::RefreshFlags(std::uint32_t id) {
    const ColliderDesc& desc = slots[id].desc;
    Hot& entry = hot[id];
    entry.layerBit = LayerMask::Bit(desc.layer);
    entry.flags = 0;
    if (slots[id].alive && desc.enabled) entry.flags |= FLAG_LIVE_ENABLED;
    if (desc.isTrigger) entry.flags |= FLAG_TRIGGER;
}

PhysicsWorld::Filter PhysicsWorld::MakeFilter(std::uint32_t layerMask, QueryTriggers triggers) const {
    Filter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers =
        triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
    return filter;
}

// --- query bookkeeping -----------------------------------------------------

void PhysicsWorld::BeginQuery() const {
    if (++currentStamp != 0) return;
    // The stamp wrapped: forget every old visit once.
    std::fill(visitStamps.begin(), visitStamps.end(), 0u);
    currentStamp = 1;
}

bool PhysicsWorld::FirstVisit(std::uint32_t id) const {
    if (visitStamps[id] == currentStamp) return false;
    visitStamps[id] = currentStamp;
    return true;
}

// --- ray casts -------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, ShapeHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) const {
    const Vector3 unit = Math::Normalized(direction);
    // A direction with an infinite or NaN component normalises to NaN, which every
    // slab test would wave through as a hit at distance 0.
    if (unit == Math::Zero || !IsFinite(unit) || !(maxDistance >= 0.0f) || !IsFinite(origin)) {
        return false;
    }
    const Ray ray{MakeRayLine(origin, unit), maxDistance, MakeFilter(layerMask, triggers)};
    rayCandidates.clear();
    BeginQuery();
    RayProgress progress{INF, INF};
    for (std::uint32_t id : oversized) TestRayAgainst(id, ray, progress);
    WalkRayThroughGrid(ray, progress);
    return PickNearest(ray, hit);
}

// Inlined: the walk runs it for every collider of every cell it passes.
[[gnu::always_inline]] inline void PhysicsWorld::TestRayAgainst(std::uint32_t id, const Ray& ray,
                                                                RayProgress& progress) const {
    if (!FirstVisit(id)) return;
    const Hot& entry = hot[id];
    if (!ray.filter.Accepts(entry)) return;
    // Only hits that can still be the nearest, or tie with it, are worth the exact test.
    const float limit = std::min(ray.maxDistance + entry.tolerance, progress.reach);
    if (!ReachesBounds(ray.line, entry.bounds, limit)) return;
    RayBoxHit boxHit;
    if (!RaycastBox(slots[id].frame, ray.line.origin, ray.line.direction, ray.maxDistance, boxHit)) {
        return;
    }
    rayCandidates.push_back({boxHit.distance, slots[id].order, id, boxHit.normal});
    if (boxHit.distance < progress.nearest) {
        progress.nearest = boxHit.distance;
        progress.reach = boxHit.distance + RayTieWindow(ray.line.origin, boxHit.distance);
    }
}

// Walks the cells along the ray in order (a 3D DDA) and stops once the nearest hit
// lies before the next cell boundary: nothing filed further on can come closer.
// A collider's grown bounds reach up to the filing margin past its cells, so the
// walk runs one cell beyond the occupied ones and looks around where it passes near
// a cell's faces.
void PhysicsWorld::WalkRayThroughGrid(const Ray& ray, RayProgress& progress) const {
    if (!grid.HasOccupied()) return;
    const CellRange& occupied = grid.Occupied();
    float tStart = 0.0f;
    // A hit may lie up to its box's tolerance past maxDistance; walk a little past it.
    float tEnd = ray.maxDistance * (1.0f + 1e-4f) + 1e-3f;
    if (!ClipToBounds(ray.line, Grow(CellRangeBounds(occupied, grid), filingMargin), tStart, tEnd)) return;

    const int lo[3] = {occupied.min.x - 1, occupied.min.y - 1, occupied.min.z - 1};
    const int hi[3] = {occupied.max.x + 1, occupied.max.y + 1, occupied.max.z + 1};
    const Vector3 start = ray.line.origin + ray.line.direction * tStart;
    // The points the walk works out are rounded, by far less than a tolerance of the place.
    const Vector3 end = ray.line.origin + ray.line.direction * tEnd;
    const float margin = filingMargin + 1e-6f * (1.0f + std::max(MaxAbs(start), MaxAbs(end)));
    int cell[3];
    int step[3];
    float tNext[3];
    for (int k = 0; k < 3; ++k) {
        cell[k] = std::clamp(grid.CellIndex(start[k]), lo[k], hi[k]);
        if (ray.line.parallel[k]) {
            step[k] = 0;
            tNext[k] = INF;
            continue;
        }
        step[k] = ray.line.direction[k] > 0.0f ? 1 : -1;
        tNext[k] = CellExit(ray.line, k, cell[k], step[k], grid);
    }

    Crossing crossing{-1, -1};
    for (Vector3 enter = start;;) {
        const int axis = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
        const float exit = tNext[axis];
        const bool leaves = exit < tEnd;
        crossing.exitAxis = leaves ? axis : -1;
        const Vector3 leave = leaves ? ray.line.origin + ray.line.direction * exit : end;
        TestRayAround(cell, step, crossing, {enter, leave, margin}, ray, progress);
        if (!leaves) return;
        // Colliders of the next cell reach back over its face by up to the margin.
        const float nextReach = exit - margin * std::fabs(ray.line.inverse[axis]);
        if (progress.reach + WalkSlack(exit) < nextReach) return;
        cell[axis] += step[axis];
        if (cell[axis] < lo[axis] || cell[axis] > hi[axis]) return;
        tNext[axis] = CellExit(ray.line, axis, cell[axis], step[axis], grid);
        crossing.entryAxis = axis;
        enter = leave;
    }
}

void PhysicsWorld::TestRayAround(const int (&cell)[3], const int (&step)[3], const Crossing& crossing,
                                 const Stretch& stretch, const Ray& ray, RayProgress& progress) const {
    const Vector3& a = stretch.from;
    const Vector3& b = stretch.to;
    const float margin = stretch.margin;
    const CellRange& occupied = grid.Occupied();
    const int lo[3] = {occupied.min.x, occupied.min.y, occupied.min.z};
    const int hi[3] = {occupied.max.x, occupied.max.y, occupied.max.z};
    int first[3];
    int last[3];
    for (int k = 0; k < 3; ++k) {
        bool below = std::min(a[k], b[k]) <= grid.CellStart(cell[k]) + margin;
        bool above = std::max(a[k], b[k]) >= grid.CellStart(cell[k] + 1) - margin;
        // The cell the ray came from and the one it goes to are the walk's own.
        if (k == crossing.entryAxis) (step[k] > 0 ? below : above) = false;
        if (k == crossing.exitAxis) (step[k] > 0 ? above : below) = false;
        // Cells outside the occupied ones hold nothing (and may lie past the grid's range).
        first[k] = std::max(lo[k], cell[k] - (below ? 1 : 0));
        last[k] = std::min(hi[k], cell[k] + (above ? 1 : 0));
    }
    for (int x = first[0]; x <= last[0]; ++x) {
        for (int y = first[1]; y <= last[1]; ++y) {
            for (int z = first[2]; z <= last[2]; ++z) {
                const std::vector<std::uint32_t>* ids = grid.Find({x, y, z});
                if (ids == nullptr) continue;
                for (std::uint32_t id : *ids) TestRayAgainst(id, ray, progress);
            }
        }
    }
}

bool PhysicsWorld::PickNearest(const Ray& ray, ShapeHit& hit) const {
    if (rayCandidates.empty()) return false;
    float nearest = INF;
    for (const RayCandidate& candidate : rayCandidates) nearest = std::min(nearest, candidate.distance);
    const float cutoff = nearest + RayTieWindow(ray.line.origin, nearest);
    const RayCandidate* best = nullptr;
    for (const RayCandidate& candidate : rayCandidates) {
        if (candidate.distance > cutoff) continue;
        if (best == nullptr || candidate.order < best->order) best = &candidate;
    }
    const Slot& slot = slots[best->id];
    hit.distance = best->distance;
    hit.point = ray.line.origin + ray.line.direction * best->distance;
    hit.normal = best->normal;
    hit.owner = slot.desc.owner;
    hit.handle = MakeHandle(best->id, slot.generation);
    return true;
}

// --- overlaps --------------------------------------------------------------

template <typename Exact>
void PhysicsWorld::GatherCandidate(std::uint32_t id, const Bounds3& region, const Filter& filter,
                                   const Exact& exact) const {
    if (!FirstVisit(id)) return;
    const Hot& entry = hot[id];
    if (!filter.Accepts(entry) || !BoundsOverlap(entry.bounds, region)) return;
    if (!exact(id)) return;
    matches.push_back({slots[id].order, id});
}

// Collects into matches, unsorted, every collider the filter accepts whose bounds
// meet the region and that passes the exact test.
template <typename Exact>
void PhysicsWorld::GatherOverlaps(const Bounds3& region, const Filter& filter, const Exact& exact) const {
    matches.clear();
    BeginQuery();
    for (std::uint32_t id : oversized) GatherCandidate(id, region, filter, exact);
    if (!grid.HasOccupied()) return;
    CellRange range;
    if (grid.RangeOf(Grow(region, filingMargin), range)) {
        range = SpatialHash::Intersect(range, grid.Occupied());
    } else {
        range = grid.Occupied();
    }
    if (SpatialHash::IsEmpty(range)) return;
    if (SpatialHash::CellCount(range) > liveCount) {
        // A huge region: looking at every collider once is cheaper than every cell.
        for (std::uint32_t id = 0; id < slots.size(); ++id) {
            if (slots[id].alive && slots[id].inGrid) GatherCandidate(id, region, filter, exact);
        }
        return;
    }
    for (int x = range.min.x; x <= range.max.x; ++x) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int z = range.min.z; z <= range.max.z; ++z) {
                const std::vector<std::uint32_t>* ids = grid.Find({x, y, z});
                if (ids == nullptr) continue;
                for (std::uint32_t id : *ids) GatherCandidate(id, region, filter, exact);
            }
        }
    }
}

void PhysicsWorld::AppendMatchOwners(std::vector<void*>& out) const {
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.order < b.order; });
    for (const Match& match : matches) out.push_back(slots[match.id].desc.owner);
}

void PhysicsWorld::OverlapBox(const OrientedBox& box, std::vector<void*>& out, std::uint32_t layerMask,
                              QueryTriggers triggers) const {
    const BoxFrame query = MakeFrame(box);
    const Bounds3 region = Grow(WorldBounds(query), 2.0f * query.tolerance);
    GatherOverlaps(region, MakeFilter(layerMask, triggers),
                   [&](std::uint32_t id) { return BoxesOverlap(slots[id].frame, query); });
    AppendMatchOwners(out);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<void*>& out, std::uint32_t layerMask,
                                 QueryTriggers triggers) const {
    if (!(radius >= 0.0f)) return;
    const float reach = radius + 2.0f * ContactTolerance(center, radius);
    const Bounds3 region{center - Vector3{reach, reach, reach}, center + Vector3{reach, reach, reach}};
    GatherOverlaps(region, MakeFilter(layerMask, triggers),
                   [&](std::uint32_t id) { return SphereOverlapsBox(center, radius, slots[id].frame); });
    AppendMatchOwners(out);
}

void PhysicsWorld::CollectTriggerPairs(std::vector<std::pair<void*, void*>>& out) const {
    pairMatches.clear();
    const Filter everything{~0u, true, true};
    for (std::uint32_t id = 0; id < slots.size(); ++id) {
        const Hot& entry = hot[id];
        if ((entry.flags & FLAG_LIVE_ENABLED) == 0 || (entry.flags & FLAG_TRIGGER) == 0) continue;
        const Slot& trigger = slots[id];
        // A pair of two triggers is reported from its earlier-registered member only.
        GatherOverlaps(entry.bounds, everything, [&](std::uint32_t other) {
            if (other == id) return false;
            if ((hot[other].flags & FLAG_TRIGGER) != 0 && slots[other].order < trigger.order) {
                return false;
            }
            return BoxesOverlap(trigger.frame, slots[other].frame);
        });
        for (const Match& match : matches) {
            if (trigger.order < match.order) {
                pairMatches.push_back({trigger.order, match.order, id, match.id});
            } else {
                pairMatches.push_back({match.order, trigger.order, match.id, id});
            }
        }
    }
    std::sort(pairMatches.begin(), pairMatches.end(), [](const PairMatch& a, const PairMatch& b) {
        if (a.firstOrder != b.firstOrder) return a.firstOrder < b.firstOrder;
        return a.secondOrder < b.secondOrder;
    });
    for (const PairMatch& pair : pairMatches) {
        out.emplace_back(slots[pair.first].desc.owner, slots[pair.second].desc.owner);
    }
}

}  // namespace Platform
