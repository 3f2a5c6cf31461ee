#pragma once
// A uniform grid of cubic cells stored sparsely in an open-addressing hash table.
// Each cell lists the ids filed under it; an id may sit in several cells.

#include "platform/physics/OrientedBox.h"

#include <cstdint>
#include <vector>

namespace Platform {

struct CellCoord {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const CellCoord&) const = default;
};

// Inclusive on both ends.
struct CellRange {
    CellCoord min;
    CellCoord max;
    bool operator==(const CellRange&) const = default;
};

class SpatialHash {
public:
    // Cell coordinates are kept within +-CELL_COORD_LIMIT so a cell packs into 63 bits.
    static constexpr int CELL_COORD_LIMIT = 1 << 20;

    explicit SpatialHash(float cellSize);

    float CellSize() const { return cellSize; }
    // Where cell `index` begins along an axis.
    float CellStart(int index) const { return static_cast<float>(index) * cellSize; }
    // The cells the bounds touch; false for bounds that are not finite or that reach
    // outside the grid's coordinate range.
    bool RangeOf(const Bounds3& bounds, CellRange& range) const;
    // The fewest cells whose closed regions cover the bounds: a face lying on a cell
    // boundary does not pull in the cell beyond it, so a unit block on the integer
    // grid fills a single cell of size two. Fails where RangeOf does.
    bool CoveringRangeOf(const Bounds3& bounds, CellRange& range) const;
    int CellIndex(float coordinate) const;
    static std::uint64_t CellCount(const CellRange& range);
    static CellRange Intersect(const CellRange& a, const CellRange& b);
    static bool IsEmpty(const CellRange& range);

    void Insert(std::uint32_t id, const CellRange& range);
    void Remove(std::uint32_t id, const CellRange& range);
    // The ids filed under a cell; null for a cell that never held any.
    const std::vector<std::uint32_t>* Find(const CellCoord& cell) const;

    // Every cell that ever held an id lies in this range. It only grows: shrinking
    // it would cost a scan, and a loose range only costs a few empty lookups.
    bool HasOccupied() const { return hasOccupied; }
    const CellRange& Occupied() const { return occupied; }

private:
    static constexpr std::uint64_t EMPTY_KEY = ~0ull;
    static constexpr std::uint32_t NO_CELL = ~0u;

    static std::uint64_t Key(const CellCoord& cell);
    std::size_t SlotOf(std::uint64_t key) const;
    std::uint32_t FindCellIndex(const CellCoord& cell) const;
    std::uint32_t FindOrAddCell(const CellCoord& cell);
    void Grow();
    void RebuildDirectory() const;

    float cellSize;
    float inverseCellSize;
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> cellOfKey;
    std::vector<std::vector<std::uint32_t>> cells;
    int shift = 0;
    CellRange occupied;
    bool hasOccupied = false;
    // The occupied range as a dense array of cell indices, x fastest: the lookups
    // of a query's walk, cell after cell, without hashing. Rebuilt on the first
    // lookup after a cell is added (cells are never taken away), and not kept
    // where the range is far larger than the cells in it.
    mutable std::vector<std::uint32_t> directory;
    mutable bool directoryFresh = false;
    mutable bool directoryUsed = false;
};

}  // namespace Platform
