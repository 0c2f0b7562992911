#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace hh {

namespace {

// Room in a kept list for `size` items, grown with as much again to spare: the boxes carved meet
// it in changing sizes, and it should not grow at each slightly larger one.
template <class T>
void RoomFor(std::vector<T>& list, size_t size) {
    if (size > list.capacity()) list.reserve(2 * size);
}

constexpr int64_t kMaxCells = int64_t{1} << 22;
// An obstacle must rise this far above the floor to block it (the floor itself never does).
constexpr float kFloorClearance = 0.01f;
// Box edges this close to a cell edge (in cells) do not reach into the next cell.
constexpr float kEdgeSlack = 1e-3f;
// Grid coordinates are clamped here so that far-away points stay within int range.
constexpr float kCoordLimit = 1e7f;
constexpr float kSqrt2 = 1.41421356f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Search stamps count up to here, two values a search (reached, expanded), then start again.
constexpr uint32_t kLastStamp = std::numeric_limits<uint32_t>::max() / 2 - 1;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteBox(const Bounds& box, const char* kind, size_t index) {
    if (Finite(box.center) && Finite(box.extents)) return true;
    Debug::LogError("NavGrid.Bake: {} box {} is not finite; skipped", kind, index);
    return false;
}

// The XZ footprint of every finite floor box.
std::optional<Bounds> FloorArea(const std::vector<Bounds>& floors) {
    std::optional<Bounds> area;
    for (const Bounds& floor : floors) {
        if (!Finite(floor.center) || !Finite(floor.extents)) continue;
        if (area) {
            area->Encapsulate(floor);
        } else {
            area = floor;
        }
    }
    return area;
}

int FloorToInt(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

float OctileDistance(int di, int dj) {
    int lo = std::min(std::abs(di), std::abs(dj));
    int hi = std::max(std::abs(di), std::abs(dj));
    return static_cast<float>(hi - lo) + kSqrt2 * static_cast<float>(lo);
}

NavGridSettings Validated(const NavGridSettings& in) {
    NavGridSettings out = in;
    NavGridSettings defaults;
    if (!(in.cellSize > 0) || !std::isfinite(in.cellSize)) {
        Debug::LogError("NavGrid.Bake: cell size {} is not positive; using {}", in.cellSize,
                        defaults.cellSize);
        out.cellSize = defaults.cellSize;
    }
    if (!(in.agentRadius >= 0) || !std::isfinite(in.agentRadius)) {
        Debug::LogError("NavGrid.Bake: agent radius {} is negative; using 0", in.agentRadius);
        out.agentRadius = 0;
    }
    if (!(in.agentHeight > 0) || !std::isfinite(in.agentHeight)) {
        Debug::LogError("NavGrid.Bake: agent height {} is not positive; using {}", in.agentHeight,
                        defaults.agentHeight);
        out.agentHeight = defaults.agentHeight;
    }
    if (!(in.sampleDistance >= 0)) out.sampleDistance = 0;
    return out;
}

}  // namespace

void NavGrid::Bake(const std::vector<Bounds>& floors, const std::vector<Bounds>& statics,
                   const NavGridSettings& newSettings) {
    settings = Validated(newSettings);
    ResetGrid();
    std::optional<Bounds> area = settings.bounds ? settings.bounds : FloorArea(floors);
    if (!area) {
        Debug::LogWarning("NavGrid.Bake: no floor boxes; nothing is walkable");
        return;
    }
    // One blocked cell of padding on every side lets neighbour steps skip bounds checks.
    float cs = settings.cellSize;
    double nx = std::max(1.0, std::ceil(static_cast<double>(area->Size().x / cs) - kEdgeSlack));
    double nz = std::max(1.0, std::ceil(static_cast<double>(area->Size().z / cs) - kEdgeSlack));
    if (!((nx + 2) * (nz + 2) <= static_cast<double>(kMaxCells))) {
        Debug::LogError("NavGrid.Bake: {} x {} cells exceed the limit of {}; nothing is walkable", nx, nz,
                        kMaxCells);
        return;
    }
    width = static_cast<int>(nx) + 2;
    depth = static_cast<int>(nz) + 2;
    originX = area->Min().x - cs;
    originZ = area->Min().z - cs;

    RasteriseFloors(floors);
    std::vector<uint8_t>& floorOpen = openScratch;
    floorOpen.resize(floorHeight.size());
    for (size_t c = 0; c < floorHeight.size(); ++c) floorOpen[c] = !std::isnan(floorHeight[c]);
    RasteriseObstacles(statics, floorOpen);
    BuildErosionSpans();
    Erode(floorOpen);

    size_t cells = floorHeight.size();
    blockers.assign(cells, 0);
    walkable = baked;
    for (auto& entry : obstacles) {
        Obstacle& obstacle = entry.second;
        CarvedCells(obstacle.box, obstacle.cells);
        AddBlockers(obstacle.cells, 1);
        RefreshCells(obstacle.cells);
    }
    // The search's costs and parents are read only where this search's stamp is, so they start
    // uninitialised: only the pages of cells that searches reach take memory.
    if (scratchCells != cells) {
        gScore = std::make_unique_for_overwrite<float[]>(cells);
        parent = std::make_unique_for_overwrite<int32_t[]>(cells);
        scratchCells = cells;
    }
    visits.assign(cells, 0);
    searchStamp = 0;
    // A search holds at most every cell once on its path and a few times in its open list: room for
    // that now keeps a long path in steady play from growing them.
    cellScratch.reserve(cells);
    openList.reserve(cells);
}

void NavGrid::ResetGrid() {
    ++version;
    width = depth = 0;
    floorHeight.clear();
    baked.clear();
    blockers.clear();
    walkable.clear();
    for (auto& entry : obstacles) entry.second.cells.clear();
}

int NavGrid::AddObstacle(const Bounds& box) {
    if (!Finite(box.center) || !Finite(box.extents)) {
        Debug::LogError("NavGrid.AddObstacle: the box is not finite; nothing carved");
        return -1;
    }
    int id = nextObstacleId++;
    Obstacle& obstacle = TakeObstacle(id);
    obstacle.box = box;
    CarvedCells(box, obstacle.cells);
    AddBlockers(obstacle.cells, 1);
    if (RefreshCells(obstacle.cells)) ++version;
    return id;
}

void NavGrid::CarveForQuery(std::span<const Bounds> boxes) {
    ClearQueryCarve();
    for (const Bounds& box : boxes) {
        if (!Finite(box.center) || !Finite(box.extents)) {
            Debug::LogError("NavGrid.CarveForQuery: a box is not finite; that one is not carved");
            continue;
        }
        CarvedCells(box, carveScratch);
        RoomFor(queryCells, queryCells.size() + carveScratch.size());
        queryCells.insert(queryCells.end(), carveScratch.begin(), carveScratch.end());
    }
    AddBlockers(queryCells, 1);
    if (RefreshCells(queryCells)) ++version;
}

void NavGrid::ClearQueryCarve() {
    AddBlockers(queryCells, -1);
    if (RefreshCells(queryCells)) ++version;
    queryCells.clear();
}

bool NavGrid::RemoveObstacle(int id) {
    auto found = obstacles.find(id);
    if (found == obstacles.end()) {
        Debug::LogError("NavGrid.RemoveObstacle: no obstacle with id {}", id);
        return false;
    }
    AddBlockers(found->second.cells, -1);
    if (RefreshCells(found->second.cells)) ++version;
    spareObstacles.push_back(obstacles.extract(found));
    return true;
}

NavGrid::Obstacle& NavGrid::TakeObstacle(int id) {
    if (spareObstacles.empty()) {
        // Room to keep every obstacle once freed, taken while they come (as a level loads).
        if (spareObstacles.capacity() <= obstacles.size()) spareObstacles.reserve(2 * obstacles.size() + 1);
        return obstacles[id];
    }
    // A freed obstacle's node and cell list serve the next one, so carving and freeing in turn
    // allocates nothing once warm.
    auto node = std::move(spareObstacles.back());
    spareObstacles.pop_back();
    node.key() = id;
    return obstacles.insert(std::move(node)).position->second;
}

bool NavGrid::MoveObstacle(int id, const Bounds& box) {
    auto found = obstacles.find(id);
    if (found == obstacles.end()) {
        Debug::LogError("NavGrid.MoveObstacle: no obstacle with id {}", id);
        return false;
    }
    if (!Finite(box.center) || !Finite(box.extents)) {
        Debug::LogError("NavGrid.MoveObstacle: the box of obstacle {} is not finite; left where it was", id);
        return false;
    }
    Obstacle& obstacle = found->second;
    obstacle.box = box;
    CarvedCells(box, carveScratch);
    if (carveScratch == obstacle.cells) return true;
    AddBlockers(obstacle.cells, -1);
    AddBlockers(carveScratch, 1);
    bool changed = RefreshCells(obstacle.cells);
    changed = RefreshCells(carveScratch) || changed;
    obstacle.cells.swap(carveScratch);
    if (changed) ++version;
    return true;
}

std::optional<Vector3> NavGrid::NearestWalkable(const Vector3& point) const {
    return NearestWalkable(point, settings.sampleDistance);
}

std::optional<Vector3> NavGrid::NearestWalkable(const Vector3& point, float maxDistance) const {
    int32_t cell = NearestCell(point, maxDistance, -1);
    if (cell < 0) return std::nullopt;
    return SnapPoint(point, cell);
}

NavPath NavGrid::FindPath(const Vector3& start, const Vector3& goal) {
    NavPath path;
    FindPath(start, goal, path);
    return path;
}

void NavGrid::FindPath(const Vector3& start, const Vector3& goal, NavPath& path) {
    path.Clear();
    if (!IsBaked()) return;
    if (!Finite(start) || !Finite(goal)) {
        Debug::LogError("NavGrid.FindPath: the start or the goal is not finite");
        return;
    }
    int32_t startCell = NearestCell(start, settings.sampleDistance, -1);
    if (startCell < 0) return;
    UpdateRegions();
    int32_t startRegion = region[startCell];
    int32_t goalCell = NearestCell(goal, settings.sampleDistance, -1);
    path.status = NavPathStatus::Complete;
    if (goalCell < 0 || region[goalCell] != startRegion) {
        goalCell = NearestCell(goal, kInfinity, startRegion);
        path.status = NavPathStatus::Partial;
    }
    Vector3 from = SnapPoint(start, startCell);
    Vector3 to = SnapPoint(goal, goalCell);
    if (SegmentClear(from, to)) {
        path.corners.assign({from, to});
        return;
    }
    if (!SearchCells(startCell, goalCell)) {
        // Cells of one region are connected by construction; reaching here means the grid is corrupt.
        Debug::LogError("NavGrid.FindPath: no path between cells of one region");
        path.status = NavPathStatus::Failed;
        return;
    }
    PullString(from, to, path.corners);
}

NavRaycastHit NavGrid::Raycast(const Vector3& from, const Vector3& to) const {
    NavRaycastHit result;
    result.hit = true;
    result.position = from;
    if (!IsBaked() || !Finite(from) || !Finite(to)) return result;
    int32_t lastCell = -1;
    float t = Trace(GridCoords(from), GridCoords(to), lastCell);
    if (lastCell < 0) return result;
    result.hit = t <= 1;
    float along = std::min(t, 1.0f);
    result.position = from + (to - from) * along;
    result.position.y = floorHeight[lastCell];
    result.distance = glm::length(Vector2(to.x - from.x, to.z - from.z)) * along;
    return result;
}

bool NavGrid::IsWalkable(const Vector3& point) const {
    int32_t cell = CellAt(point);
    return cell >= 0 && walkable[cell];
}

int NavGrid::WalkableCellCount() const {
    return static_cast<int>(std::count(walkable.begin(), walkable.end(), uint8_t{1}));
}

Vector2 NavGrid::GridCoords(const Vector3& point) const {
    return {(point.x - originX) / settings.cellSize, (point.z - originZ) / settings.cellSize};
}

Vector3 NavGrid::CellCentre(int32_t cell) const {
    int i = cell % width, j = cell / width;
    return {originX + (static_cast<float>(i) + 0.5f) * settings.cellSize, floorHeight[cell],
            originZ + (static_cast<float>(j) + 0.5f) * settings.cellSize};
}

int32_t NavGrid::CellAt(const Vector3& point) const {
    if (!IsBaked() || !std::isfinite(point.x) || !std::isfinite(point.z)) return -1;
    Vector2 g = GridCoords(point);
    int i = FloorToInt(g.x), j = FloorToInt(g.y);
    return InGrid(i, j) ? CellIndex(i, j) : -1;
}

NavGrid::CellRect NavGrid::Footprint(const Bounds& box) const {
    Vector2 lo = GridCoords(box.Min()), hi = GridCoords(box.Max());
    return {FloorToInt(lo.x + kEdgeSlack), FloorToInt(lo.y + kEdgeSlack),
            FloorToInt(std::ceil(hi.x - kEdgeSlack)) - 1, FloorToInt(std::ceil(hi.y - kEdgeSlack)) - 1};
}

bool NavGrid::BlocksBand(const Bounds& box, float floorY) const {
    return box.Min().y < floorY + settings.agentHeight && box.Max().y > floorY + kFloorClearance;
}

void NavGrid::RasteriseFloors(const std::vector<Bounds>& floors) {
    floorHeight.assign(static_cast<size_t>(width) * depth, std::numeric_limits<float>::quiet_NaN());
    for (size_t k = 0; k < floors.size(); ++k) {
        const Bounds& floor = floors[k];
        if (!FiniteBox(floor, "floor", k)) continue;
        // Cells whose centre lies on the floor's top face; the padding ring stays empty.
        Vector2 lo = GridCoords(floor.Min()), hi = GridCoords(floor.Max());
        int i0 = std::max(1, FloorToInt(std::ceil(lo.x - 0.5f))),
            i1 = std::min(width - 2, FloorToInt(hi.x - 0.5f));
        int j0 = std::max(1, FloorToInt(std::ceil(lo.y - 0.5f))),
            j1 = std::min(depth - 2, FloorToInt(hi.y - 0.5f));
        float top = floor.Max().y;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                float& height = floorHeight[CellIndex(i, j)];
                if (std::isnan(height) || top > height) height = top;
            }
        }
    }
}

void NavGrid::RasteriseObstacles(const std::vector<Bounds>& statics, std::vector<uint8_t>& floorOpen) const {
    for (size_t k = 0; k < statics.size(); ++k) {
        const Bounds& box = statics[k];
        if (!FiniteBox(box, "obstacle", k)) continue;
        CellRect r = Footprint(box);
        for (int j = std::max(0, r.j0); j <= std::min(depth - 1, r.j1); ++j) {
            for (int i = std::max(0, r.i0); i <= std::min(width - 1, r.i1); ++i) {
                int32_t c = CellIndex(i, j);
                if (floorOpen[c] && BlocksBand(box, floorHeight[c])) floorOpen[c] = 0;
            }
        }
    }
}

void NavGrid::BuildErosionSpans() {
    // Per row offset dj in [-r, r], the widest |di| whose cell square comes closer than the radius to
    // a cell's centre (-1: none in that row). The rows narrow away from the centre row.
    // A reach past the grid's size erodes every cell, as the grid's own size does.
    float reach = settings.agentRadius / settings.cellSize;
    int r = static_cast<int>(std::min(std::ceil(reach), static_cast<float>(std::max(width, depth))));
    erosionSpans.assign(2 * static_cast<size_t>(r) + 1, -1);
    auto inReach = [reach](int di, int dj) {
        float dx = std::max(0.0f, static_cast<float>(di) - 0.5f);
        float dz = std::max(0.0f, static_cast<float>(dj) - 0.5f);
        return dx * dx + dz * dz < reach * reach;
    };
    for (size_t k = 0; k < erosionSpans.size(); ++k) {
        int dj = std::abs(static_cast<int>(k) - r);
        int span = dj == 0 ? 0 : -1;
        while (span < r && inReach(span + 1, dj)) ++span;
        erosionSpans[k] = span;
    }
}

void NavGrid::Erode(const std::vector<uint8_t>& floorOpen) {
    // First along rows: each cell's distance in cells to the nearest closed cell of its row, the
    // grid's ends counting as closed. Then a cell stays when every row within the radius keeps its
    // closed cells beyond that row's span: cells x rows of the kernel, not cells x kernel cells.
    std::vector<int32_t>& rowClear = cellScratch;
    rowClear.assign(floorOpen.size(), 0);
    for (int j = 0; j < depth; ++j) {
        int32_t run = 0;
        for (int i = 0; i < width; ++i) {
            run = floorOpen[CellIndex(i, j)] ? run + 1 : 0;
            rowClear[CellIndex(i, j)] = run;
        }
        run = 0;
        for (int i = width - 1; i >= 0; --i) {
            int32_t c = CellIndex(i, j);
            run = floorOpen[c] ? run + 1 : 0;
            rowClear[c] = std::min(rowClear[c], run);
        }
    }
    const int r = static_cast<int>(erosionSpans.size() / 2);
    baked.assign(floorOpen.begin(), floorOpen.end());
    for (int j = 0; j < depth; ++j) {
        uint8_t* row = baked.data() + CellIndex(0, j);
        for (size_t k = 0; k < erosionSpans.size(); ++k) {
            const int span = erosionSpans[k];
            if (span < 0) continue;
            const int nj = j + static_cast<int>(k) - r;
            if (nj < 0 || nj >= depth) {
                std::fill(row, row + width, uint8_t{0});
                break;
            }
            const int32_t* clear = rowClear.data() + CellIndex(0, nj);
            for (int i = 0; i < width; ++i) row[i] = static_cast<uint8_t>(row[i] & (clear[i] > span));
        }
    }
}

void NavGrid::CarvedCells(const Bounds& box, std::vector<int32_t>& cells) const {
    cells.clear();
    if (!IsBaked()) return;
    CellRect r = Footprint(box);
    if (r.i1 < r.i0 || r.j1 < r.j0) return;
    float reach = settings.agentRadius / settings.cellSize;
    int grow = static_cast<int>(std::ceil(reach));
    const int j0 = std::max(0, r.j0 - grow), j1 = std::min(depth - 1, r.j1 + grow);
    const int i0 = std::max(0, r.i0 - grow), i1 = std::min(width - 1, r.i1 + grow);
    if (j1 < j0 || i1 < i0) return;
    RoomFor(cells, static_cast<size_t>(j1 - j0 + 1) * static_cast<size_t>(i1 - i0 + 1));
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            int32_t c = CellIndex(i, j);
            if (std::isnan(floorHeight[c]) || !BlocksBand(box, floorHeight[c])) continue;
            // Same measure as the erosion: the centre's distance to the covered cells' squares.
            int di = std::max({0, r.i0 - i, i - r.i1}), dj = std::max({0, r.j0 - j, j - r.j1});
            float dx = std::max(0.0f, static_cast<float>(di) - 0.5f);
            float dz = std::max(0.0f, static_cast<float>(dj) - 0.5f);
            if ((di == 0 && dj == 0) || dx * dx + dz * dz < reach * reach) cells.push_back(c);
        }
    }
}

void NavGrid::AddBlockers(const std::vector<int32_t>& cells, int delta) {
    if (blockers.empty()) return;
    for (int32_t c : cells) blockers[c] = static_cast<uint16_t>(blockers[c] + delta);
}

bool NavGrid::RefreshCells(const std::vector<int32_t>& cells) {
    if (walkable.empty()) return false;
    bool changed = false;
    for (int32_t c : cells) {
        uint8_t now = baked[c] && blockers[c] == 0;
        changed = changed || now != walkable[c];
        walkable[c] = now;
    }
    return changed;
}

template <class F>
void NavGrid::ForEachStep(int32_t cell, F&& visit) const {
    // Walkable cells never touch the grid's edge (the padding ring), so every neighbour index is valid.
    const int32_t w = width;
    const int32_t orthogonal[4] = {1, -1, w, -w};
    for (int32_t step : orthogonal) {
        if (walkable[cell + step]) visit(cell + step, 1.0f);
    }
    const int32_t sides[4][2] = {{1, w}, {1, -w}, {-1, w}, {-1, -w}};
    for (const auto& side : sides) {
        int32_t diagonal = cell + side[0] + side[1];
        if (walkable[diagonal] && walkable[cell + side[0]] && walkable[cell + side[1]])
            visit(diagonal, kSqrt2);
    }
}

int32_t NavGrid::NearestCell(const Vector3& point, float maxDistance, int32_t regionId) const {
    if (!IsBaked() || !std::isfinite(point.x) || !std::isfinite(point.z)) return -1;
    auto accepts = [&](int32_t c) { return walkable[c] && (regionId < 0 || region[c] == regionId); };
    Vector2 g = GridCoords(point);
    int pi = FloorToInt(g.x), pj = FloorToInt(g.y);
    if (InGrid(pi, pj) && accepts(CellIndex(pi, pj))) return CellIndex(pi, pj);

    // Square rings around the point's cell, nearest first, until no ring can hold a closer centre.
    float cs = settings.cellSize;
    float bestDistance = maxDistance;
    int32_t best = -1;
    auto consider = [&](int i, int j) {
        int32_t c = CellIndex(i, j);
        if (!accepts(c)) return;
        Vector3 centre = CellCentre(c);
        float d = glm::length(Vector2(centre.x - point.x, centre.z - point.z));
        if (d <= bestDistance) {
            bestDistance = d;
            best = c;
        }
    };
    int first = std::max({1, -pi, pi - (width - 1), -pj, pj - (depth - 1)});
    int last = std::max({pi, width - 1 - pi, pj, depth - 1 - pj});
    for (int r = first; r <= last; ++r) {
        if ((static_cast<float>(r) - 0.5f) * cs > bestDistance) break;
        int iLo = std::max(0, pi - r), iHi = std::min(width - 1, pi + r);
        for (int j : {pj - r, pj + r}) {
            if (j < 0 || j >= depth) continue;
            for (int i = iLo; i <= iHi; ++i) consider(i, j);
        }
        int jLo = std::max(0, pj - r + 1), jHi = std::min(depth - 1, pj + r - 1);
        for (int i : {pi - r, pi + r}) {
            if (i < 0 || i >= width) continue;
            for (int j = jLo; j <= jHi; ++j) consider(i, j);
        }
    }
    return best;
}

Vector3 NavGrid::SnapPoint(const Vector3& point, int32_t cell) const {
    if (CellAt(point) == cell) return {point.x, floorHeight[cell], point.z};
    return CellCentre(cell);
}

void NavGrid::UpdateRegions() {
    if (regionVersion == version) return;
    regionVersion = version;
    // A diagonal step needs both side cells walkable, so regions are the 4-connected parts: the
    // runs of walkable cells along each row, each joined with the runs it touches in the row
    // before, then written out under their label's root.
    std::vector<int32_t>& roots = cellScratch;
    roots.clear();
    regionRuns.clear();
    auto root = [&roots](int32_t label) {
        while (roots[label] != label) label = roots[label] = roots[roots[label]];
        return label;
    };
    size_t before = 0, beforeEnd = 0;  // the previous row's runs
    for (int j = 0; j < depth; ++j) {
        const size_t rowRuns = regionRuns.size();
        const auto first = walkable.begin() + CellIndex(0, j), last = first + width;
        for (auto at = std::find(first, last, uint8_t{1}); at != last; at = std::find(at, last, uint8_t{1})) {
            auto runEnd = std::find(at, last, uint8_t{0});
            CellRun run{static_cast<int32_t>(at - walkable.begin()),
                        static_cast<int32_t>(runEnd - walkable.begin()), static_cast<int32_t>(roots.size())};
            roots.push_back(run.label);
            while (before < beforeEnd && regionRuns[before].end + width <= run.begin) ++before;
            for (size_t k = before; k < beforeEnd && regionRuns[k].begin + width < run.end; ++k) {
                int32_t a = root(run.label), b = root(regionRuns[k].label);
                roots[std::max(a, b)] = std::min(a, b);
            }
            regionRuns.push_back(run);
            at = runEnd;
        }
        before = rowRuns;
        beforeEnd = regionRuns.size();
    }
    region.assign(walkable.size(), -1);
    for (const CellRun& run : regionRuns)
        std::fill(region.begin() + run.begin, region.begin() + run.end, root(run.label));
}

int32_t NavGrid::Jump(int32_t cell, int dx, int dz, int32_t goalCell) const {
    // Runs from `cell` in one of the 8 directions until it meets the goal or a cell where an optimal path
    // may turn (a jump point); -1 when it runs into a blocked cell first.
    const int32_t w = width;
    const int32_t step = dx + dz * w;
    while (walkable[cell]) {
        if (cell == goalCell) return cell;
        if (dx != 0 && dz != 0) {
            if (Jump(cell + dx, dx, 0, goalCell) >= 0 || Jump(cell + dz * w, 0, dz, goalCell) >= 0)
                return cell;
            if (!walkable[cell + dx] || !walkable[cell + dz * w]) return -1;
        } else {
            // A side cell that is open while the one behind it is closed can only be reached through here.
            const int32_t side = dx != 0 ? w : 1;
            const int32_t back = -step;
            if ((walkable[cell + side] && !walkable[cell + back + side]) ||
                (walkable[cell - side] && !walkable[cell + back - side])) {
                return cell;
            }
        }
        cell += step;
    }
    return -1;
}

int NavGrid::Directions(int32_t cell, int32_t from, int (&dirs)[8][2]) const {
    // Directions worth jumping in from `cell`, given the jump point it was reached from.
    const int32_t w = width;
    int count = 0;
    auto add = [&](int dx, int dz) {
        if (!walkable[cell + dx + dz * w]) return;
        if (dx != 0 && dz != 0 && (!walkable[cell + dx] || !walkable[cell + dz * w])) return;
        dirs[count][0] = dx;
        dirs[count][1] = dz;
        ++count;
    };
    if (from < 0) {
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dz != 0) add(dx, dz);
            }
        }
        return count;
    }
    int px = Sign(cell % w - from % w), pz = Sign(cell / w - from / w);
    if (px != 0 && pz != 0) {
        add(px, 0);
        add(0, pz);
        add(px, pz);
    } else if (px != 0) {
        add(px, 0);
        add(px, 1);
        add(px, -1);
        add(0, 1);
        add(0, -1);
    } else {
        add(0, pz);
        add(1, pz);
        add(-1, pz);
        add(1, 0);
        add(-1, 0);
    }
    return count;
}

bool NavGrid::SearchCells(int32_t startCell, int32_t goalCell) {
    // A* over jump points (jump point search): straight and diagonal runs are scanned without touching
    // the open list, which keeps long paths through open rooms cheap while staying optimal.
    if (++searchStamp > kLastStamp) {
        std::fill(visits.begin(), visits.end(), 0);
        searchStamp = 1;
    }
    // A cell reached by this search holds `open`, or `done` once expanded.
    const uint32_t open = 2 * searchStamp, done = open + 1;
    const int goalI = goalCell % width, goalJ = goalCell / width;
    auto distance = [&](int32_t a, int32_t b) {
        return OctileDistance(a % width - b % width, a / width - b / width);
    };
    auto heuristic = [&](int32_t c) { return OctileDistance(c % width - goalI, c / width - goalJ); };
    // A min-heap on f, ties going to the entry nearer the goal.
    auto later = [](const OpenEntry& a, const OpenEntry& b) {
        return a.f > b.f || (a.f == b.f && a.h > b.h);
    };

    openList.clear();
    visits[startCell] = open;
    gScore[startCell] = 0;
    parent[startCell] = -1;
    float h0 = heuristic(startCell);
    openList.push_back({h0, h0, startCell});
    int dirs[8][2];
    while (!openList.empty()) {
        std::pop_heap(openList.begin(), openList.end(), later);
        int32_t cell = openList.back().cell;
        openList.pop_back();
        if (visits[cell] == done) continue;
        visits[cell] = done;
        if (cell == goalCell) break;
        int count = Directions(cell, parent[cell], dirs);
        for (int d = 0; d < count; ++d) {
            int32_t next = Jump(cell + dirs[d][0] + dirs[d][1] * width, dirs[d][0], dirs[d][1], goalCell);
            if (next < 0 || visits[next] == done) continue;
            float g = gScore[cell] + distance(cell, next);
            if (visits[next] == open && g >= gScore[next]) continue;
            visits[next] = open;
            gScore[next] = g;
            parent[next] = cell;
            float h = heuristic(next);
            openList.push_back({g + h, h, next});
            std::push_heap(openList.begin(), openList.end(), later);
        }
    }
    if (visits[goalCell] != done) return false;
    // Unfold the jump points into every cell of the runs between them.
    cellScratch.clear();
    for (int32_t c = goalCell; parent[c] >= 0; c = parent[c]) {
        int32_t from = parent[c];
        int32_t step = Sign(c % width - from % width) + Sign(c / width - from / width) * width;
        for (int32_t k = c; k != from; k -= step) cellScratch.push_back(k);
    }
    cellScratch.push_back(startCell);
    std::reverse(cellScratch.begin(), cellScratch.end());
    return true;
}

void NavGrid::PullString(const Vector3& start, const Vector3& goal, std::vector<Vector3>& corners) const {
    // Greedy line of sight over the cell path: keep a corner only where the view from the last one breaks.
    const size_t n = cellScratch.size();
    auto point = [&](size_t k) { return k == 0 ? start : k + 1 == n ? goal : CellCentre(cellScratch[k]); };
    corners.push_back(start);
    Vector3 anchor = start;
    for (size_t k = 2; k < n; ++k) {
        Vector3 next = point(k);
        if (SegmentClear(anchor, next)) continue;
        anchor = point(k - 1);
        corners.push_back(anchor);
    }
    corners.push_back(goal);
    // The greedy pass leaves short steps round obstacle corners; drop every corner its neighbours see past.
    for (size_t k = 1; k + 1 < corners.size();) {
        if (SegmentClear(corners[k - 1], corners[k + 1])) {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

float NavGrid::Trace(const Vector2& from, const Vector2& to, int32_t& lastCell) const {
    // Grid walk (Amanatides-Woo) that also tests both side cells where the segment crosses a cell corner.
    lastCell = -1;
    int i = FloorToInt(from.x), j = FloorToInt(from.y);
    if (!WalkableAt(i, j)) return 0;
    lastCell = CellIndex(i, j);
    float dx = to.x - from.x, dz = to.y - from.y;
    int si = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sj = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    float deltaX = si ? 1.0f / std::abs(dx) : kInfinity, deltaZ = sj ? 1.0f / std::abs(dz) : kInfinity;
    float nextX = si > 0 ? (static_cast<float>(i + 1) - from.x) * deltaX
                         : (si < 0 ? (from.x - static_cast<float>(i)) * deltaX : kInfinity);
    float nextZ = sj > 0 ? (static_cast<float>(j + 1) - from.y) * deltaZ
                         : (sj < 0 ? (from.y - static_cast<float>(j)) * deltaZ : kInfinity);
    constexpr float kCornerSlack = 1e-6f;
    while (true) {
        float t = std::min(nextX, nextZ);
        if (t > 1) return kInfinity;
        if (std::abs(nextX - nextZ) <= kCornerSlack) {
            if (!WalkableAt(i + si, j) || !WalkableAt(i, j + sj)) return t;
            i += si;
            j += sj;
            nextX += deltaX;
            nextZ += deltaZ;
        } else if (nextX < nextZ) {
            i += si;
            nextX += deltaX;
        } else {
            j += sj;
            nextZ += deltaZ;
        }
        if (!WalkableAt(i, j)) return t;
        lastCell = CellIndex(i, j);
    }
}

bool NavGrid::SegmentClear(const Vector3& from, const Vector3& to) const {
    int32_t lastCell = -1;
    return Trace(GridCoords(from), GridCoords(to), lastCell) > 1;
}

}  // namespace hh
