#pragma once
// The collision-query world: oriented box colliders answering ray casts, overlap
// queries and trigger contacts. It knows nothing of scene objects; each collider
// carries an opaque owner pointer that every answer hands back.
//
// Answers are exact (closed boxes with a tiny contact tolerance, see OrientedBox.h)
// and deterministic: ties and result order follow registration order, never the
// broad phase's layout. A uniform spatial hash keeps the cost of a query local.
// Queries reuse scratch buffers, so a world must not be queried from two threads.

#include "platform/physics/OrientedBox.h"
#include "platform/physics/SpatialHash.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

using ColliderHandle = std::uint32_t;

enum class QueryTriggers { UseGlobal, Ignore, Collide };

// A ray hit as the world reports it; the engine's Physics turns it into the
// component-level RaycastHit.
struct ShapeHit {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    void* owner = nullptr;
    ColliderHandle handle = 0;
};

struct ColliderDesc {
    OrientedBox box;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    void* owner = nullptr;
};

class PhysicsWorld {
public:
    // Stable while the collider lives. A removed collider's slot may be reused, but
    // under a new handle: a stale handle is ignored by every call.
    using Handle = ColliderHandle;
    static constexpr Handle INVALID_HANDLE = 0;
    // A collider is filed under the cells its own bounds cover, so a unit block on
    // the integer grid lands in one cell of this size, beside at most seven others.
    static constexpr float CELL_SIZE = 2.0f;
    // Colliders that would fill more cells are tested by every query instead.
    static constexpr std::uint64_t MAX_CELLS_PER_COLLIDER = 64;
    // So are colliders whose contact margin reaches further than this into the
    // cells around theirs (those millions of units from the origin): queries look
    // only one cell beyond where they reach.
    static constexpr float MAX_FILING_MARGIN = CELL_SIZE / 4.0f;

    PhysicsWorld();

    // Registration order is the result order of overlap queries and breaks ray ties.
    // INVALID_HANDLE when the world is full (about a million colliders).
    Handle Add(const ColliderDesc& desc);
    void Remove(Handle handle);
    // Called whenever the owner moves: refiles the collider only when its cells change.
    void SetBox(Handle handle, const OrientedBox& box);
    // A layer outside 0..31 matches no layer mask.
    void SetLayer(Handle handle, int layer);
    void SetTrigger(Handle handle, bool isTrigger);
    void SetEnabled(Handle handle, bool enabled);
    void SetOwner(Handle handle, void* owner);

    bool IsValid(Handle handle) const;
    // A disabled, ownerless description for a handle that is not valid.
    const ColliderDesc& Get(Handle handle) const;
    std::size_t Count() const { return liveCount; }

    // The default that QueryTriggers::UseGlobal reads.
    bool queriesHitTriggers = true;

    // Nearest hit within maxDistance along the normalised direction (a zero direction
    // hits nothing). Colliders whose interior holds the origin are not hit. Hits
    // closer together than RayTieWindow go to the earlier-registered collider.
    bool Raycast(Vector3 origin, Vector3 direction, ShapeHit& hit, float maxDistance, std::uint32_t layerMask = ~0u,
                 QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Owners of the colliders overlapping the box / sphere (touching counts), appended
    // to out in registration order.
    void OverlapBox(const OrientedBox& box, std::vector<void*>& out, std::uint32_t layerMask = ~0u,
                    QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    void OverlapSphere(Vector3 center, float radius, std::vector<void*>& out, std::uint32_t layerMask = ~0u,
                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Every overlapping pair of enabled colliders of which at least one is a trigger,
    // appended to out as (earlier-registered owner, later-registered owner), sorted by
    // the registration order of the first and then of the second. Layers play no part.
    void CollectTriggerPairs(std::vector<std::pair<void*, void*>>& out) const;

    // Ray hits within this distance of the nearest one count as tied with it.
    static float RayTieWindow(const Vector3& origin, float nearest);

private:
    struct Slot {
        ColliderDesc desc;
        BoxFrame frame;
        CellRange cells;
        std::uint64_t order = 0;
        std::uint32_t generation = 1;
        bool alive = false;
        bool inGrid = false;  // otherwise on the oversized list
    };
    // What the inner loops of the queries read, packed apart from the rest.
    struct Hot {
        Bounds3 bounds;  // world bounds grown by twice the box's tolerance
        float tolerance = 0.0f;
        std::uint32_t layerBit = 0;
        std::uint8_t flags = 0;
    };
    struct Filter {
        std::uint32_t layerMask = ~0u;
        bool includeTriggers = true;
        bool everyLayer = false;  // trigger contacts: even layers outside 0..31 take part
        bool Accepts(const Hot& hot) const;
    };
    struct Ray;
    struct RayCandidate {
        float distance;
        std::uint64_t order;
        std::uint32_t id;
        Vector3 normal;
    };
    struct Match {
        std::uint64_t order;
        std::uint32_t id;
    };
    struct PairMatch {
        std::uint64_t firstOrder;
        std::uint64_t secondOrder;
        std::uint32_t first;
        std::uint32_t second;
    };

    static constexpr std::uint8_t FLAG_LIVE_ENABLED = 1;
    static constexpr std::uint8_t FLAG_TRIGGER = 2;

    // Where a box goes: its exact form, its grown bounds and the cells those touch.
    struct Placement {
        BoxFrame frame;
        Bounds3 bounds;
        CellRange cells;
        bool inGrid = false;
    };

    std::uint32_t SlotIndexOf(Handle handle) const;  // slots.size() for a stale handle
    Placement Locate(const OrientedBox& box) const;
    void File(std::uint32_t id, const Placement& placement);
    void Unfile(std::uint32_t id);
    void RefreshFlags(std::uint32_t id);
    Filter MakeFilter(std::uint32_t layerMask, QueryTriggers triggers) const;

    void BeginQuery() const;
    bool FirstVisit(std::uint32_t id) const;
    // The nearest hit so far and how far a hit may lie to still tie with it,
    // worked out once per new nearest hit rather than per candidate.
    struct RayProgress {
        float nearest;
        float reach;
    };
    void TestRayAgainst(std::uint32_t id, const Ray& ray, RayProgress& progress) const;
    // The axes along which the walk entered the current cell and will leave it (-1
    // for none: the first cell, the last one).
    struct Crossing {
        int entryAxis;
        int exitAxis;
    };
    // The part of the ray inside one cell, and how near it must pass another
    // cell's face to look into that cell too.
    struct Stretch {
        Vector3 from;
        Vector3 to;
        float margin;
    };
    // The colliders of a cell the walk is in, and of the neighbours the stretch of
    // the ray passes within the margin of, other than the walk's previous and next cells.
    void TestRayAround(const int (&cell)[3], const int (&step)[3], const Crossing& crossing, const Stretch& stretch,
                       const Ray& ray, RayProgress& progress) const;
    void WalkRayThroughGrid(const Ray& ray, RayProgress& progress) const;
    bool PickNearest(const Ray& ray, ShapeHit& hit) const;
    template <typename Exact>
    void GatherOverlaps(const Bounds3& region, const Filter& filter, const Exact& exact) const;
    template <typename Exact>
    void GatherCandidate(std::uint32_t id, const Bounds3& region, const Filter& filter, const Exact& exact) const;
    void AppendMatchOwners(std::vector<void*>& out) const;

    SpatialHash grid;
    std::vector<Slot> slots;
    std::vector<Hot> hot;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> oversized;
    std::uint64_t nextOrder = 0;
    std::size_t liveCount = 0;
    // How far past its filed cells any filed collider's grown bounds may reach. It
    // only grows, as the occupied range does.
    float filingMargin = 0.0f;

    // Scratch of the queries, kept to avoid allocating on every call.
    mutable std::vector<std::uint32_t> visitStamps;
    mutable std::uint32_t currentStamp = 0;
    mutable std::vector<RayCandidate> rayCandidates;
    mutable std::vector<Match> matches;
    mutable std::vector<PairMatch> pairMatches;
};

}  // namespace Platform
