#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavPath.h"

namespace hh {

struct NavGridSettings {
    float cellSize = 0.2f;
    // Walkable cells keep at least this distance from every blocked cell and from the floor's edge.
    float agentRadius = 0.5f;
    // Obstacles whose vertical span overlaps this band above the floor block the cells below them.
    float agentHeight = 2.0f;
    // How far a start or destination may lie from the walkable area and still snap onto it.
    float sampleDistance = 2.0f;
    // Area the grid covers on XZ; the floors' footprint when absent.
    std::optional<Bounds> bounds;
};

struct NavRaycastHit {
    bool hit = false;     // the walkable area ends before the segment does
    Vector3 position{0};  // where it ends (the segment's end when nothing is hit), at floor height
    float distance = 0;   // on XZ, from the segment's start to `position`
};

// The navigation grid: walkable floor cells on the XZ plane, eroded by the agent radius, minus
// obstacles. Static obstacles are baked in; dynamic ones carve cells with a per-cell blocker count so
// removing one restores the baked state exactly. Paths come from a jump point search over 8-connected
// cells (never cutting a blocked corner), pulled taut by line of sight. Queries reuse scratch buffers held
// here, so one grid serves one thread.
class NavGrid {
public:
    // Rasterises the floor boxes (their top faces are the walkable height; the highest wins where they
    // overlap) and the static obstacle boxes, then erodes by the agent radius. Live dynamic obstacles
    // are carved again on the new grid.
    void Bake(const std::vector<Bounds>& floors, const std::vector<Bounds>& obstacles,
              const NavGridSettings& settings);

    // Drops the grid: nothing is walkable until the next bake, which carves the live obstacles again.
    void Clear() { ResetGrid(); }

    // Carves the cells under `box`, inflated by the agent radius; returns the obstacle's id.
    int AddObstacle(const Bounds& box);
    // Frees the cells the obstacle carved; false (and a log line) for an unknown id.
    bool RemoveObstacle(int id);
    bool MoveObstacle(int id, const Bounds& box);
    // Carves `boxes` (inflated as obstacles are) for the queries until ClearQueryCarve, which
    // restores the cells exactly. Their cells share one list: a query's boxes, however many and
    // whatever their sizes, allocate nothing once the list has grown.
    void CarveForQuery(std::span<const Bounds> boxes);
    void ClearQueryCarve();

    // The point itself (at floor height) when it is on a walkable cell, else the nearest walkable cell
    // centre within the sample distance.
    std::optional<Vector3> NearestWalkable(const Vector3& point) const;
    std::optional<Vector3> NearestWalkable(const Vector3& point, float maxDistance) const;
    NavPath FindPath(const Vector3& start, const Vector3& goal);
    // Same, reusing the storage of `path`.
    void FindPath(const Vector3& start, const Vector3& goal, NavPath& path);
    // Walks the segment's cells on XZ (every cell it touches, corners included).
    NavRaycastHit Raycast(const Vector3& from, const Vector3& to) const;
    bool IsWalkable(const Vector3& point) const;

    // Changes whenever the set of walkable cells changes (bake, or an obstacle that carves or frees).
    uint64_t Version() const { return version; }
    bool IsBaked() const { return !walkable.empty(); }
    const NavGridSettings& Settings() const { return settings; }
    int Width() const { return width; }
    int Depth() const { return depth; }
    int WalkableCellCount() const;
    // Calls `visit` with the centre (at floor height) of every walkable cell, for debug drawing.
    template <class F>
    void ForEachWalkableCell(F&& visit) const {
        for (int32_t cell = 0; cell < static_cast<int32_t>(walkable.size()); ++cell) {
            if (walkable[cell]) visit(CellCentre(cell));
        }
    }

private:
    struct Obstacle {
        Bounds box;
        std::vector<int32_t> cells;
    };
    struct CellRect {
        int i0, j0, i1, j1;  // inclusive; empty when i1 < i0 or j1 < j0
    };
    struct CellRun {
        int32_t begin, end;  // cells [begin, end) of one row
        int32_t label;
    };
    struct OpenEntry {
        float f;
        float h;
        int32_t cell;
    };

    int32_t CellIndex(int i, int j) const { return j * width + i; }
    bool InGrid(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < depth; }
    Vector2 GridCoords(const Vector3& point) const;
    Vector3 CellCentre(int32_t cell) const;
    int32_t CellAt(const Vector3& point) const;
    CellRect Footprint(const Bounds& box) const;
    bool BlocksBand(const Bounds& box, float floorY) const;

    // A new entry for the obstacle `id`, reusing a freed one's storage when there is one.
    Obstacle& TakeObstacle(int id);
    void ResetGrid();
    void RasteriseFloors(const std::vector<Bounds>& floors);
    void RasteriseObstacles(const std::vector<Bounds>& statics, std::vector<uint8_t>& floorOpen) const;
    void BuildErosionSpans();
    void Erode(const std::vector<uint8_t>& floorOpen);
    void CarvedCells(const Bounds& box, std::vector<int32_t>& cells) const;
    void AddBlockers(const std::vector<int32_t>& cells, int delta);
    // Brings the walkable flags of these cells up to date; true when any of them changed.
    bool RefreshCells(const std::vector<int32_t>& cells);
    template <class F>
    void ForEachStep(int32_t cell, F&& visit) const;

    // Nearest walkable cell to the point within maxDistance, in `regionId` unless it is negative.
    int32_t NearestCell(const Vector3& point, float maxDistance, int32_t regionId) const;
    Vector3 SnapPoint(const Vector3& point, int32_t cell) const;
    void UpdateRegions();
    int32_t Jump(int32_t cell, int dx, int dz, int32_t goalCell) const;
    int Directions(int32_t cell, int32_t from, int (&dirs)[8][2]) const;
    // Fills cellScratch with the cells of an optimal 8-connected path; false when there is none.
    bool SearchCells(int32_t startCell, int32_t goalCell);
    void PullString(const Vector3& start, const Vector3& goal, std::vector<Vector3>& corners) const;
    bool WalkableAt(int i, int j) const { return InGrid(i, j) && walkable[CellIndex(i, j)]; }
    // Fraction of the segment (grid coordinates) at which it first touches a non-walkable cell, or
    // a value above 1 when it never does; `lastCell` is the last walkable cell it crossed (-1: none).
    float Trace(const Vector2& from, const Vector2& to, int32_t& lastCell) const;
    bool SegmentClear(const Vector3& from, const Vector3& to) const;

    NavGridSettings settings;
    float originX = 0, originZ = 0;
    int width = 0, depth = 0;
    std::vector<float> floorHeight;  // NaN where there is no floor
    std::vector<uint8_t> baked;      // walkable after bake and erosion
    std::vector<uint16_t> blockers;  // dynamic obstacles carving the cell
    std::vector<uint8_t> walkable;   // baked and not carved
    std::vector<int> erosionSpans;   // per row offset of the erosion, its half-width in cells
    std::unordered_map<int, Obstacle> obstacles;
    std::vector<std::unordered_map<int, Obstacle>::node_type> spareObstacles;
    int nextObstacleId = 0;
    uint64_t version = 0;

    // Connected regions of walkable cells, rebuilt lazily after changes.
    std::vector<int32_t> region;
    uint64_t regionVersion = UINT64_MAX;
    std::vector<CellRun> regionRuns;

    // Search scratch, reused between queries.
    std::unique_ptr<float[]> gScore;
    std::unique_ptr<int32_t[]> parent;
    size_t scratchCells = 0;
    std::vector<uint32_t> visits;  // the search stamp of each cell: reached, or expanded
    uint32_t searchStamp = 0;
    std::vector<OpenEntry> openList;
    std::vector<int32_t> cellScratch;  // the bake's row runs, region labels, the cells of the last path
    std::vector<int32_t> carveScratch;
    std::vector<int32_t> queryCells;   // the cells CarveForQuery carved, once per box that covers them
    std::vector<uint8_t> openScratch;  // the bake's floor cells not closed by a static obstacle
};

}  // namespace hh
