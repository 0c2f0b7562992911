/*
 * Builds a flat bounding-box tree over the proxies Bullet holds in its fixed set, for rays to
 * walk. The overridden Bullet calls only mark the copy stale; the next Still() rebuilds it whole,
 * so several changes between two rays cost one rebuild. Rebuild gathers Bullet's leaves into
 * `items`, and Build recurses over ranges of that array while Split reorders each range in place.
 * Still() returns a reference to a member, whose arrays a later rebuild overwrites.
 */
#include "platform/physics/RayBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

namespace hh {

namespace {

constexpr int binCount = 16;

// A box grown from none by boxes, with how many went in.
struct Growing {
    btDbvtVolume volume{};
    int count = 0;

    void Add(const btDbvtVolume& box, int boxes = 1) {
        // The first box replaces `volume`, whose starting value stands for no box; merging with it
        // could stretch the result to where no leaf is.
        if (count == 0)
            volume = box;
        else
            Merge(volume, box, volume);
        count += boxes;
    }
    // Half the surface: what a ray crossing the parent is likely to cross of it.
    float HalfArea() const {
        const btVector3 d = volume.Lengths();
        return count == 0 ? 0 : d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
    }
};

// Needs an `extent` above 0. With low 0 and extent 8, a centre at 3 falls in bin 6, while one at 8
// computes 16 and is clamped to the last bin, 15.
int BinOf(float centre, float low, float extent) {
    return std::clamp(static_cast<int>((centre - low) / extent * binCount), 0, binCount - 1);
}

void CopyBox(const btDbvtVolume& volume, float (&min)[3], float (&max)[3]) {
    for (int k = 0; k < 3; ++k) {
        min[k] = volume.Mins()[k];
        max[k] = volume.Maxs()[k];
    }
}

}  // namespace

const RayBroadphase::StillTree& RayBroadphase::Still() {
    if (stale) Rebuild();
    return still;
}

bool RayBroadphase::IsStill(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT;
}

void RayBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Asked before the base call, which frees the proxy.
    stale = stale || IsStill(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RayBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher) {
    // Asked first, since the base call may move the proxy out of the fixed set and change its
    // stage.
    stale = stale || IsStill(proxy);
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void RayBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Proxies only enter the still tree here, and leave it only through the calls above.
    const int before = m_sets[FIXED_SET].m_leaves;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Bullet may also reshape its tree in this call, which does not make the copy stale: only the
    // leaves are taken from it.
    stale = stale || m_sets[FIXED_SET].m_leaves != before;
}

void RayBroadphase::resetPool(btDispatcher* dispatcher) {
    stale = true;
    btDbvtBroadphase::resetPool(dispatcher);
}

void RayBroadphase::Rebuild() {
    stale = false;
    items.clear();
    still.nodes.clear();
    still.objects.clear();
    still.root = none;
    Gather(m_sets[FIXED_SET].m_root);
    // `root` stays `none` here while the box keeps its former values, so a reader must check
    // `root` before the box.
    if (items.empty()) return;
    btDbvtVolume volume;
    still.root = Build(0, items.size(), volume);
    CopyBox(volume, still.min, still.max);
}

void RayBroadphase::Gather(const btDbvtNode* node) {
    if (!node) return;
    if (node->isinternal()) {
        Gather(node->childs[0]);
        Gather(node->childs[1]);
        return;
    }
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
    items.push_back({node->volume, static_cast<btCollisionObject*>(proxy->m_clientObject)});
}

int32_t RayBroadphase::Build(size_t begin, size_t end, btDbvtVolume& volume) {
    Growing box;
    for (size_t i = begin; i < end; ++i) box.Add(items[i].volume);
    volume = box.volume;
    if (end - begin == 1) {
        still.objects.push_back(items[begin].object);
        // Taken after the push, so the first object gives -1 for index 0 and the third gives -3
        // for index 2. Negative values thus never collide with node indices, which start at 0.
        return -static_cast<int32_t>(still.objects.size());
    }
    // Bounds of the box centres rather than of the boxes, because Split bins leaves by centre.
    btVector3 low = items[begin].volume.Center(), high = low;
    for (size_t i = begin + 1; i < end; ++i) {
        low.setMin(items[i].volume.Center());
        high.setMax(items[i].volume.Center());
    }
    const size_t middle = Split(begin, end, low, high);
    const auto index = static_cast<int32_t>(still.nodes.size());
    // The node takes its place before its children are built, so a root over two or more leaves
    // has index 0.
    still.nodes.emplace_back();
    btDbvtVolume boxes[2];
    const int32_t first = Build(begin, middle, boxes[0]);
    const int32_t second = Build(middle, end, boxes[1]);
    // The vector may have grown since the node went in.
    Node& node = still.nodes[static_cast<size_t>(index)];
    node.child[0] = first;
    node.child[1] = second;
    for (int k = 0; k < 2; ++k) CopyBox(boxes[k], node.min[k], node.max[k]);
    return index;
}

// Both sides of the returned position hold at least one item, without which Build would recurse on
// the same range again.
size_t RayBroadphase::Split(size_t begin, size_t end, const btVector3& low, const btVector3& high) {
    // The plane between bins of box centres that least costs a ray crossing the node: each side's
    // surface times the leaves under it.
    float bestCost = BT_LARGE_FLOAT;
    int bestAxis = -1, bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = high[axis] - low[axis];
        // A flat axis cannot separate the centres, and BinOf would divide by zero.
        if (!(extent > 0)) continue;
        Growing bins[binCount];
        for (size_t i = begin; i < end; ++i)
            bins[BinOf(items[i].volume.Center()[axis], low[axis], extent)].Add(items[i].volume);
        // The cost above each bin, then below it, walking up.
        float aboveCost[binCount] = {};
        Growing above;
        // aboveCost[b] covers bins b to 15, so the plane just after bin b pairs the growing lower
        // side with aboveCost[b + 1].
        for (int b = binCount - 1; b > 0; --b) {
            if (bins[b].count > 0) above.Add(bins[b].volume, bins[b].count);
            aboveCost[b] = above.HalfArea() * static_cast<float>(above.count);
        }
        Growing below;
        for (int b = 0; b + 1 < binCount; ++b) {
            if (bins[b].count > 0) below.Add(bins[b].volume, bins[b].count);
            if (below.count == 0 || below.count == static_cast<int>(end - begin)) continue;
            const float cost = below.HalfArea() * static_cast<float>(below.count) + aboveCost[b + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b;
            }
        }
    }
    // Centres all in one place: halves in the order gathered.
    if (bestAxis < 0) return begin + (end - begin) / 2;
    const float extent = high[bestAxis] - low[bestAxis];
    const auto middle =
        std::partition(items.begin() + static_cast<std::ptrdiff_t>(begin),
                       items.begin() + static_cast<std::ptrdiff_t>(end), [&](const Item& item) {
                           // The same bin formula as in the count above, so the partition falls
                           // exactly where the chosen plane was costed.
                           return BinOf(item.volume.Center()[bestAxis], low[bestAxis], extent) <= bestBin;
                       });
    return static_cast<size_t>(middle - items.begin());
}

}  // namespace hh
