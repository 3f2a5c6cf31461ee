/*
 * Keeps a plain list of box colliders beside a real PhysicsWorld, makes the same random changes to
 * both, and puts the same queries to both. A caller makes a CrossCheck, calls Populate to fill the
 * two sides, then Step with a running number, and at the end reads the mismatches and the hit
 * counts. Answers are compared as owner numbers, so the sides stay comparable only while every
 * change reaches both and the list keeps its registration order. The random choices all draw on
 * one generator, so adding or moving a draw changes the whole run that a seed stands for.
 */
#pragma once
// The physics world's answers worked out the slow way, and a random run that
// drives a real world and this reference side by side and records where they
// disagree.

#include "platform/physics/OrientedBox.h"
#include "support/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Platform::PhysicsTest {

inline constexpr float INF = std::numeric_limits<float>::infinity();

// The world's answers, worked out the slow way: every collider, in registration
// order, through the exact tests of OrientedBox.h.
class BruteForceWorld {
public:
    // One collider as the model knows it. The owner number is what queries answer with on both
    // sides; the handle serves only to address the same collider in the real world.
    struct Entry {
        PhysicsWorld::Handle handle = 0;
        OrientedBox box;
        int layer = 0;
        bool trigger = false;
        bool enabled = true;
        int owner = 0;
    };
    std::vector<Entry> entries;  // registration order
    // Counts only for queries that ask with UseGlobal. CrossCheck passes it to the world only when
    // it flips, so the starting value here has to match the world's own.
    bool queriesHitTriggers = true;

    // A collider answers if it is enabled, its layer is in the mask, and it is solid or triggers
    // are wanted. With queriesHitTriggers off, a trigger is refused under UseGlobal but still
    // found under Collide; a solid box passes whatever the mode.
    bool Accepts(const Entry& e, std::uint32_t mask, QueryTriggers mode) const {
        const bool triggers =
            mode == QueryTriggers::Collide || (mode == QueryTriggers::UseGlobal && queriesHitTriggers);
        return e.enabled && (LayerMask::Bit(e.layer) & mask) != 0 && (triggers || !e.trigger);
    }

    // Works in two passes: gather each hit and the nearest distance, then return the first in
    // registration order that lies within the tie window of the nearest. If the window were 0.01,
    // a collider registered first and hit at 5.005 would win over a later one hit at 5.0. `hit` is
    // written only when an owner is returned.
    int Raycast(const RayQuery& q, ShapeHit& hit) const {
        const Vector3 unit = Math::Normalized(q.direction);
        if (unit == Math::Zero) return NO_HIT;
        struct Candidate {
            const Entry* entry;
            RayBoxHit hit;
        };
        std::vector<Candidate> candidates;
        float nearest = INF;
        for (const Entry& e : entries) {
            if (!Accepts(e, q.mask, q.triggers)) continue;
            RayBoxHit boxHit;
            // The ray runs along the unit vector, so maxDistance is a true length however long the
            // query's direction is.
            if (!RaycastBox(MakeFrame(e.box), q.origin, unit, q.maxDistance, boxHit)) continue;
            candidates.push_back({&e, boxHit});
            nearest = std::min(nearest, boxHit.distance);
        }
        if (candidates.empty()) return NO_HIT;
        // The window depends on the nearest hit, which is known only once every collider has been
        // tried; hence the candidates are kept instead of choosing on the way.
        const float cutoff = nearest + PhysicsWorld::RayTieWindow(q.origin, nearest);
        for (const Candidate& c : candidates) {
            if (c.hit.distance > cutoff) continue;
            hit.distance = c.hit.distance;
            hit.normal = c.hit.normal;
            hit.point = q.origin + unit * c.hit.distance;
            return c.entry->owner;
        }
        // With a window of zero or more the nearest candidate always passes the cutoff, so the
        // loop has already returned.
        return NO_HIT;
    }

    // Owners come out in registration order, which CheckBox relies on when it compares whole
    // lists.
    std::vector<int> OverlapBox(const OrientedBox& box, std::uint32_t mask, QueryTriggers mode) const {
        const BoxFrame query = MakeFrame(box);
        std::vector<int> out;
        for (const Entry& e : entries) {
            if (Accepts(e, mask, mode) && BoxesOverlap(MakeFrame(e.box), query)) out.push_back(e.owner);
        }
        return out;
    }

    std::vector<int> OverlapSphere(const Vector3& center, float radius, std::uint32_t mask, QueryTriggers mode) const {
        std::vector<int> out;
        for (const Entry& e : entries) {
            if (Accepts(e, mask, mode) && SphereOverlapsBox(center, radius, MakeFrame(e.box))) {
                out.push_back(e.owner);
            }
        }
        return out;
    }

    // Tries each pair once, the earlier registered first. Both must be enabled and at least one a
    // trigger; layers play no part. If only the later one is a trigger, the boxes swap places in
    // the test, but the owners are still listed earlier first.
    std::vector<std::pair<int, int>> TriggerPairs() const {
        std::vector<BoxFrame> frames;
        for (const Entry& e : entries) frames.push_back(MakeFrame(e.box));
        std::vector<std::pair<int, int>> out;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                const Entry& a = entries[i];
                const Entry& b = entries[j];
                if (!a.enabled || !b.enabled || (!a.trigger && !b.trigger)) continue;
                // The trigger's box goes first, as the world tests it.
                const bool overlap =
                    a.trigger ? BoxesOverlap(frames[i], frames[j]) : BoxesOverlap(frames[j], frames[i]);
                if (overlap) out.emplace_back(a.owner, b.owner);
            }
        }
        return out;
    }
};

// Drives the run and owns both sides. The same seed and place repeat the same steps, so a recorded
// step number can be reached again.
class CrossCheck {
public:
    // `place` shifts colliders and queries alike, so the same run can be made around another
    // centre, where floats are coarser if it is far out.
    CrossCheck(std::uint64_t seed, const Vector3& place) : random(seed), offset(place) {}

    void Populate(int count) {
        for (int i = 0; i < count; ++i) AddRandom();
    }

    // Of the steps, 12% change the colliders, 43% cast a ray, 20% test a box and 25% a sphere.
    // Trigger pairs are compared on top of that at every fiftieth number, zero included, as the
    // model tries all pairs each time.
    void Step(int iteration) {
        const float roll = random.Unit();
        if (roll < 0.12f) {
            Mutate();
        } else if (roll < 0.55f) {
            CheckRay(iteration);
        } else if (roll < 0.75f) {
            CheckBox(iteration);
        } else {
            CheckSphere(iteration);
        }
        if (iteration % 50 == 0) CheckPairs(iteration);
    }

    // Empty means that no check found a difference.
    std::vector<std::string> mismatches;
    // These two show that the run met something: without hits, a run free of mismatches would
    // prove little. overlapsFound adds up the model's answers, not the world's.
    int rayHits = 0;
    int overlapsFound = 0;

private:
    static constexpr float EXTENT = 12.0f;

    TestRandom random;
    Vector3 offset;
    PhysicsWorld world;
    BruteForceWorld model;
    // Numbers are never used again, so an answer naming a removed collider cannot pass for a newer
    // one.
    int nextOwner = 0;

    // With step 0.5 a draw of 3.3 becomes 6.6 steps, rounds to 7 and gives 3.5. The offset is
    // added after rounding, so the grid lies relative to `offset`. The braces make the three draws
    // run in the order x, y, z; parentheses would leave the order open and a seed could differ
    // between compilers.
    Vector3 GridPoint(float step) {
        const auto coordinate = [&] { return std::round(random.Range(-EXTENT, EXTENT) / step) * step; };
        return Vector3{coordinate(), coordinate(), coordinate()} + offset;
    }

    // Mixes 55% blocks, 10% small probes, 7% large boxes, 8% quarter-turned boxes and 20% boxes of
    // any place, turn and size. The first kinds share faces and edges exactly, which is where ties
    // and touching contacts arise.
    OrientedBox RandomBox() {
        const float kind = random.Unit();
        if (kind < 0.55f) return Block(GridPoint(1.0f));  // level blocks: faces on the grid
        if (kind < 0.65f) {
            // Walk-node probes sitting on block faces.
            return OrientedBox{GridPoint(0.5f), Math::Identity(), {0.1f, 0.1f, 0.1f}};
        }
        if (kind < 0.72f) {
            // Larger than the grid files under its cells.
            const Vector3 half{random.Range(2, 15), random.Range(0.2f, 6), random.Range(2, 15)};
            return OrientedBox{GridPoint(1.0f), random.Chance(0.5f) ? Math::Identity() : random.Rotation(), half};
        }
        if (kind < 0.8f) {
            // Quarter turns keep a box on the grid.
            const Quaternion turn = Math::Euler(90.0f * static_cast<float>(random.Int(0, 3)),
                                                90.0f * static_cast<float>(random.Int(0, 3)), 0.0f);
            // The three half sizes differ, so a quarter turn changes which way the box is long,
            // while its faces stay on multiples of a half from the offset.
            return OrientedBox{GridPoint(0.5f), turn, {0.5f, 1.0f, 1.5f}};
        }
        const Vector3 half{random.Range(0.05f, 2), random.Range(0.05f, 2), random.Range(0.05f, 2)};
        return OrientedBox{random.InBox(-EXTENT, EXTENT) + offset, random.Rotation(), half};
    }

    int RandomLayer() {
        // Layer 0 is listed twice to come up in two of seven draws. 33 lies beyond the 32 bits of
        // a mask and so has no bit of its own.
        static const int LAYERS[] = {0, 0, 8, 9, 10, 11, 33};
        return LAYERS[random.Int(0, 6)];
    }

    std::uint32_t RandomMask() {
        switch (random.Int(0, 5)) {
            case 0:
                return LayerMask::Bit(8);  // the game's creature layer
            case 1:
                return LayerMask::Bit(0) | LayerMask::Bit(10);  // default and boxes
            case 2:
                return static_cast<std::uint32_t>(random.Next());
            default:
                return LayerMask::AllLayers;
        }
    }

    QueryTriggers RandomMode() {
        static const QueryTriggers MODES[] = {QueryTriggers::UseGlobal, QueryTriggers::Ignore, QueryTriggers::Collide};
        return MODES[random.Int(0, 2)];
    }

    // Gives 40% axis directions, 20% diagonals and 40% free ones. The first two run parallel to
    // faces of unturned boxes or meet their edges. Diagonals are not of unit length, so both sides
    // have to normalise for themselves.
    Vector3 RandomDirection() {
        const float kind = random.Unit();
        const float sign = random.Chance(0.5f) ? 1.0f : -1.0f;
        if (kind < 0.4f) {
            Vector3 axis{0, 0, 0};
            axis[random.Int(0, 2)] = sign;
            return axis;
        }
        if (kind < 0.6f) {
            Vector3 diagonal{sign, random.Chance(0.5f) ? 1.0f : -1.0f, 0};
            // The swap turns (1, -1, 0) into (1, 0, -1). The next line then either makes a
            // diagonal through all three axes or, after a swap, just draws the last part again.
            if (random.Chance(0.5f)) std::swap(diagonal[1], diagonal[2]);
            if (random.Chance(0.3f)) diagonal[2] = random.Chance(0.5f) ? 1.0f : -1.0f;
            return diagonal;
        }
        return random.Direction();
    }

    void AddRandom() {
        BruteForceWorld::Entry e;
        e.box = RandomBox();
        e.layer = RandomLayer();
        e.trigger = random.Chance(0.2f);
        e.enabled = random.Chance(0.9f);
        e.owner = nextOwner++;
        // The world gets the collider first, because its handle must be in the entry before the
        // entry is copied into the list.
        e.handle = AddBox(world, e.box, e.owner, {e.layer, e.trigger, e.enabled});
        model.entries.push_back(e);
    }

    // Makes one change on both sides. Adding takes 15% of the calls and removal a seventh of the
    // rest, about 12%, so the number of colliders drifts up only slowly. An empty list always gets
    // an addition, since there is nothing to pick.
    void Mutate() {
        if (model.entries.empty() || random.Chance(0.15f)) {
            AddRandom();
            return;
        }
        const auto index = static_cast<std::size_t>(random.Int(0, static_cast<int>(model.entries.size()) - 1));
        BruteForceWorld::Entry& e = model.entries[index];
        switch (random.Int(0, 6)) {
            case 0:
                // The handle is used before the erase, after which `e` no longer means this
                // collider. Erasing moves the rest down in order; filling the gap with the last
                // entry would break the registration order that ties and lists depend on.
                world.Remove(e.handle);
                model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            case 1:
                e.enabled = !e.enabled;
                world.SetEnabled(e.handle, e.enabled);
                break;
            case 2:
                e.trigger = !e.trigger;
                world.SetTrigger(e.handle, e.trigger);
                break;
            case 3:
                e.layer = RandomLayer();
                world.SetLayer(e.handle, e.layer);
                break;
            case 4:
                // A small step, as a moving piece makes: often within the same cells.
                e.box.center += random.InBox(-0.3f, 0.3f);
                world.SetBox(e.handle, e.box);
                break;
            case 5:
                // The one change that leaves the picked collider alone: it flips the setting for
                // the whole world.
                model.queriesHitTriggers = !model.queriesHitTriggers;
                world.queriesHitTriggers = model.queriesHitTriggers;
                break;
            default:
                // A jump to an unrelated box, under the same handle and with the same place in
                // registration order.
                e.box = RandomBox();
                world.SetBox(e.handle, e.box);
                break;
        }
    }

    // A point in, on or just off a random collider: where answers are decided.
    Vector3 NearSomeCollider() {
        if (model.entries.empty()) return offset;
        const auto index = static_cast<std::size_t>(random.Int(0, static_cast<int>(model.entries.size()) - 1));
        const OrientedBox& box = model.entries[index].box;
        Vector3 local;
        for (int k = 0; k < 3; ++k) {
            const float side = random.Chance(0.5f) ? 1.0f : -1.0f;
            // Each coordinate is in units of the half size: exactly 1 or -1 half of the time, else
            // up to a tenth outside. (1, -1, 0.4) is a point on an edge, and the next step scales,
            // turns and moves it into the world.
            local[k] = random.Chance(0.5f) ? side : random.Range(-1.1f, 1.1f);
        }
        return box.center + box.rotation * (local * box.halfExtents);
    }

    // Aims 25% of rays at a collider, starts 15% on the grid, sends 30% in from nearby without aim
    // and 30% from far outside. Directions are left at whatever length they come out.
    RayQuery RandomRay() {
        RayQuery q;
        const float kind = random.Unit();
        if (kind < 0.25f) {
            q.origin = random.InBox(-EXTENT - 3, EXTENT + 3) + offset;
            q.direction = NearSomeCollider() - q.origin;
        } else if (kind < 0.4f) {
            q.origin = GridPoint(random.Chance(0.5f) ? 1.0f : 0.5f);
            q.direction = RandomDirection();
        } else if (kind < 0.7f) {
            q.origin = random.InBox(-EXTENT - 3, EXTENT + 3) + offset;
            q.direction = RandomDirection();
        } else {
            // From far outside, aimed into the level.
            q.origin = random.Direction() * random.Range(100.0f, 1000.0f) + offset;
            q.direction = GridPoint(1.0f) - q.origin;
        }
        const float reach = random.Unit();
        if (reach < 0.3f) {
            q.maxDistance = INF;
        } else if (reach < 0.4f) {
            // Whole lengths, zero among them, can end a ray from the grid right at a face.
            q.maxDistance = static_cast<float>(random.Int(0, 10));
        } else {
            // Rays from outside start 100 to 1000 away, so their reach is stretched to between 25
            // and 2000; at 40 at most they would hardly ever arrive.
            q.maxDistance = random.Range(0.5f, 40.0f) * (kind < 0.7f ? 1.0f : 50.0f);
        }
        q.mask = RandomMask();
        q.triggers = RandomMode();
        return q;
    }

    // Keeps the first ten and drops the rest, so a full list means ten or more.
    void Record(int iteration, const std::string& what) {
        if (mismatches.size() < 10) mismatches.push_back("step " + std::to_string(iteration) + ": " + what);
    }

    void CheckRay(int iteration) {
        const RayQuery q = RandomRay();
        ShapeHit expected;
        ShapeHit actual;
        const int want = model.Raycast(q, expected);
        const int got = RayOwner(world, q, &actual);
        const std::string ray = "ray " + Describe(q.origin) + " -> " + Describe(q.direction);
        // A different owner ends the check, as distance and normal of two different colliders say
        // nothing about each other.
        if (want != got) {
            Record(iteration, ray + " hit " + std::to_string(got) + ", expected " + std::to_string(want));
            return;
        }
        if (want == NO_HIT) return;
        ++rayHits;
        // The error allowed grows with the distance of the origin: 0.00001 at the centre, about
        // 0.01 at 1000 away, where floats are that much coarser. Normals have unit length, so
        // their limit stays fixed.
        const float slack = 1e-5f * (1.0f + glm::length(q.origin));
        if (std::fabs(expected.distance - actual.distance) > slack ||
            glm::length(expected.point - actual.point) > slack ||
            glm::length(expected.normal - actual.normal) > 1e-5f) {
            Record(iteration, ray + " hit differs: distance " + std::to_string(actual.distance) + " vs " +
                                  std::to_string(expected.distance) + ", normal " + Describe(actual.normal) + " vs " +
                                  Describe(expected.normal));
        }
    }

    void CheckBox(int iteration) {
        OrientedBox box;
        if (random.Chance(0.5f)) {
            box = Block(GridPoint(1.0f));  // unit box on the grid: every contact is exact
        } else {
            const Vector3 half{random.Range(0.05f, 3), random.Range(0.05f, 3), random.Range(0.05f, 3)};
            const Vector3 center = random.Chance(0.5f) ? NearSomeCollider() : random.InBox(-EXTENT, EXTENT) + offset;
            box = OrientedBox{center, random.Rotation(), half};
        }
        const std::uint32_t mask = RandomMask();
        const QueryTriggers mode = RandomMode();
        const std::vector<int> want = model.OverlapBox(box, mask, mode);
        overlapsFound += static_cast<int>(want.size());
        // The lists must match in order as well as in content.
        if (BoxOwners(world, box, mask, mode) != want) {
            Record(iteration, "box at " + Describe(box.center) + " differs");
        }
    }

    void CheckSphere(int iteration) {
        const float where = random.Unit();
        const Vector3 center = where < 0.4f   ? GridPoint(0.5f)
                               : where < 0.7f ? NearSomeCollider()
                                              : random.InBox(-EXTENT, EXTENT) + offset;
        // Half of the spheres have one fixed radius; the others go down to zero, which makes the
        // sphere a point.
        const float radius = random.Chance(0.5f) ? 0.3f : random.Range(0.0f, 4.0f);
        const std::uint32_t mask = RandomMask();
        const QueryTriggers mode = RandomMode();
        const std::vector<int> want = model.OverlapSphere(center, radius, mask, mode);
        overlapsFound += static_cast<int>(want.size());
        if (SphereOwners(world, center, radius, mask, mode) != want) {
            Record(iteration, "sphere at " + Describe(center) + " r " + std::to_string(radius) + " differs");
        }
    }

    void CheckPairs(int iteration) {
        // Both lists must agree pair by pair, with the owners in each pair the same way round.
        if (TriggerPairs(world) != model.TriggerPairs()) Record(iteration, "trigger pairs differ");
    }
};

}  // namespace Platform::PhysicsTest
