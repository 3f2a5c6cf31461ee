/*
 * Files ids under the cells of a sparse grid and answers which ids a cell holds. Insert packs each
 * cell of a range into a key, finds or adds it in the probing table, and appends the id to the
 * list its entry points at. Entries and lists are never taken away, so a cell's index stays good
 * as the grid grows. Find reaches the same lists through a dense directory where the occupied
 * range is compact, and through the table otherwise; it may rebuild that directory although it is
 * const.
 */
#include "platform/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

constexpr std::size_t INITIAL_CAPACITY = 256;  // a power of two
// SlotOf keeps the top 64 - shift bits of a product, here 8 bits for 256 slots, so this must
// change together with INITIAL_CAPACITY.
constexpr int INITIAL_SHIFT = 64 - 8;
constexpr std::uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t FIELD_MASK = (1ull << 21) - 1u;  // one coordinate of a packed key
// The directory is kept for ranges up to this many cells, or this many per cell in use.
constexpr std::uint64_t DIRECTORY_MIN_CELLS = 4096;
constexpr std::uint64_t DIRECTORY_PER_CELL = 8;

CellRange Merge(const CellRange& a, const CellRange& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

}  // namespace

SpatialHash::SpatialHash(float size)
    : cellSize(size),
      inverseCellSize(1.0f / size),
      keys(INITIAL_CAPACITY, EMPTY_KEY),
      cellOfKey(INITIAL_CAPACITY, 0),
      shift(INITIAL_SHIFT) {}

// Rounds down rather than towards zero: with cells of size 2, -0.5 falls in cell -1. The clamp
// comes before the cast because converting a float outside int's range is undefined.
int SpatialHash::CellIndex(float coordinate) const {
    const float cell = std::floor(coordinate * inverseCellSize);
    const float limit = static_cast<float>(CELL_COORD_LIMIT);
    return static_cast<int>(Math::Clamp(cell, -limit, limit - 1.0f));
}

bool SpatialHash::RangeOf(const Bounds3& bounds, CellRange& range) const {
    const float limit = static_cast<float>(CELL_COORD_LIMIT - 1) * cellSize;
    for (int k = 0; k < 3; ++k) {
        // Written so that NaN fails too.
        if (!(bounds.min[k] >= -limit && bounds.max[k] <= limit)) return false;
    }
    range.min = {CellIndex(bounds.min.x), CellIndex(bounds.min.y), CellIndex(bounds.min.z)};
    range.max = {CellIndex(bounds.max.x), CellIndex(bounds.max.y), CellIndex(bounds.max.z)};
    return true;
}

bool SpatialHash::CoveringRangeOf(const Bounds3& bounds, CellRange& range) const {
    if (!RangeOf(bounds, range)) return false;
    // Bounds ending on a boundary are covered by the cell below it already.
    const auto last = [this](int first, float coordinate) {
        // With cells of size 2, an upper face at 2.0 gives ceil(1) - 1 = 0 where RangeOf gives 1.
        // Flat bounds lying on that boundary would then end at 0 but start at 1, so the result is
        // held at the first cell.
        const float below = std::ceil(coordinate * inverseCellSize) - 1.0f;
        return std::max(first, static_cast<int>(below));
    };
    range.max = {last(range.min.x, bounds.max.x), last(range.min.y, bounds.max.y), last(range.min.z, bounds.max.z)};
    return true;
}

std::uint64_t SpatialHash::CellCount(const CellRange& range) {
    // An inverted span would wrap to a huge unsigned number, hence the early return. Within the
    // coordinate limits a span is at most 2^21, so the product of three fits in 64 bits.
    if (IsEmpty(range)) return 0;
    const auto span = [](int lo, int hi) { return static_cast<std::uint64_t>(hi - lo) + 1u; };
    return span(range.min.x, range.max.x) * span(range.min.y, range.max.y) * span(range.min.z, range.max.z);
}

CellRange SpatialHash::Intersect(const CellRange& a, const CellRange& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::max(a.min.z, b.min.z)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y), std::min(a.max.z, b.max.z)}};
}

bool SpatialHash::IsEmpty(const CellRange& range) {
    return range.min.x > range.max.x || range.min.y > range.max.y || range.min.z > range.max.z;
}

void SpatialHash::Insert(std::uint32_t id, const CellRange& range) {
    for (int x = range.min.x; x <= range.max.x; ++x) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int z = range.min.z; z <= range.max.z; ++z) {
                cells[FindOrAddCell({x, y, z})].push_back(id);
            }
        }
    }
    // The first range is taken as it is, since merging with the default one would pull in cell (0,
    // 0, 0). A range that adds no new cell already lies inside occupied, so a directory still
    // marked fresh keeps matching its extents.
    occupied = hasOccupied ? Merge(occupied, range) : range;
    hasOccupied = true;
}

// Needs the range the id was inserted with; another would leave the id behind in the cells it
// misses. Emptied cells stay in the table, so the directory needs no rebuild.
void SpatialHash::Remove(std::uint32_t id, const CellRange& range) {
    for (int x = range.min.x; x <= range.max.x; ++x) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int z = range.min.z; z <= range.max.z; ++z) {
                const std::uint32_t index = FindCellIndex({x, y, z});
                if (index == NO_CELL) continue;
                // Order inside a cell carries no meaning: queries sort what they find.
                std::vector<std::uint32_t>& ids = cells[index];
                const auto it = std::find(ids.begin(), ids.end(), id);
                if (it == ids.end()) continue;
                *it = ids.back();
                ids.pop_back();
            }
        }
    }
}

// The pointer lasts only until a new cell is added, which may reallocate the outer vector. A cell
// whose ids were all removed yields an empty list rather than null.
const std::vector<std::uint32_t>* SpatialHash::Find(const CellCoord& cell) const {
    if (!directoryFresh) RebuildDirectory();
    std::uint32_t index = NO_CELL;
    if (directoryUsed) {
        if (cell.x < occupied.min.x || cell.x > occupied.max.x || cell.y < occupied.min.y || cell.y > occupied.max.y ||
            cell.z < occupied.min.z || cell.z > occupied.max.z) {
            return nullptr;
        }
        const auto spanX = static_cast<std::size_t>(occupied.max.x - occupied.min.x) + 1u;
        const auto spanY = static_cast<std::size_t>(occupied.max.y - occupied.min.y) + 1u;
        // With spans of 4 along x and 3 along y, offsets (1, 2, 1) give (1 * 3 + 2) * 4 + 1 = 21.
        // RebuildDirectory must fill by the same formula.
        index = directory[(static_cast<std::size_t>(cell.z - occupied.min.z) * spanY +
                           static_cast<std::size_t>(cell.y - occupied.min.y)) *
                              spanX +
                          static_cast<std::size_t>(cell.x - occupied.min.x)];
    } else {
        index = FindCellIndex(cell);
    }
    return index == NO_CELL ? nullptr : &cells[index];
}

void SpatialHash::RebuildDirectory() const {
    // Set even when the directory turns out not to be worth keeping, so that later lookups don't
    // repeat the decision until another cell is added.
    directoryFresh = true;
    const std::uint64_t volume = hasOccupied ? CellCount(occupied) : 0;
    directoryUsed =
        volume > 0 && volume <= std::max<std::uint64_t>(DIRECTORY_MIN_CELLS, DIRECTORY_PER_CELL * cells.size());
    if (!directoryUsed) {
        directory = {};
        return;
    }
    directory.assign(volume, NO_CELL);
    const auto spanX = static_cast<std::uint64_t>(occupied.max.x - occupied.min.x) + 1u;
    const auto spanY = static_cast<std::uint64_t>(occupied.max.y - occupied.min.y) + 1u;
    // Undoes Key's packing for one axis, relative to the occupied range: with low at 5, cell 7 is
    // stored as 1048583 and comes back as 2.
    const auto field = [](std::uint64_t key, int at, int low) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>((key >> at) & FIELD_MASK) - CELL_COORD_LIMIT - low);
    };
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        const std::uint64_t key = keys[slot];
        if (key == EMPTY_KEY) continue;
        const std::uint64_t x = field(key, 42, occupied.min.x);
        const std::uint64_t y = field(key, 21, occupied.min.y);
        const std::uint64_t z = field(key, 0, occupied.min.z);
        directory[(z * spanY + y) * spanX + x] = cellOfKey[slot];
    }
}

// Ends because the table always has empty slots, and an empty slot proves absence because keys are
// never deleted from a probe run.
std::uint32_t SpatialHash::FindCellIndex(const CellCoord& cell) const {
    const std::uint64_t key = Key(cell);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
        if (keys[slot] == key) return cellOfKey[slot];
        if (keys[slot] == EMPTY_KEY) return NO_CELL;
    }
}

std::uint64_t SpatialHash::Key(const CellCoord& cell) {
    // Makes each coordinate non-negative, -1 becoming 1048575, so it fits 21 bits; one outside the
    // limit would spill into its neighbour's field. Bit 63 stays clear, so no key within the
    // limits equals EMPTY_KEY.
    const auto field = [](int v) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) + CELL_COORD_LIMIT);
    };
    return (field(cell.x) << 42) | (field(cell.y) << 21) | field(cell.z);
}

std::size_t SpatialHash::SlotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * HASH_MULTIPLIER) >> shift);
}

std::uint32_t SpatialHash::FindOrAddCell(const CellCoord& cell) {
    const std::uint64_t key = Key(cell);
    const std::size_t mask = keys.size() - 1;
    std::size_t slot = SlotOf(key);
    for (; keys[slot] != EMPTY_KEY; slot = (slot + 1) & mask) {
        if (keys[slot] == key) return cellOfKey[slot];
    }
    const auto index = static_cast<std::uint32_t>(cells.size());
    keys[slot] = key;
    cellOfKey[slot] = index;
    cells.emplace_back();
    directoryFresh = false;
    // Keep the table at most half full so that misses, which rays meet all the time
    // in open space, stop after a probe or two.
    if (cells.size() * 2 > keys.size()) Grow();
    return index;
}

void SpatialHash::Grow() {
    const std::size_t capacity = keys.size() * 2;
    const std::vector<std::uint64_t> oldKeys = std::exchange(keys, std::vector<std::uint64_t>(capacity, EMPTY_KEY));
    const std::vector<std::uint32_t> oldCells = std::exchange(cellOfKey, std::vector<std::uint32_t>(capacity, 0));
    // The doubled table needs one more bit of the hash, so this must come before any SlotOf call
    // below.
    --shift;
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == EMPTY_KEY) continue;
        std::size_t slot = SlotOf(oldKeys[i]);
        while (keys[slot] != EMPTY_KEY) slot = (slot + 1) & mask;
        keys[slot] = oldKeys[i];
        cellOfKey[slot] = oldCells[i];
    }
}

}  // namespace Platform
