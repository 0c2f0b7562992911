#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace hh {

// Bullet's tree broadphase keeping, for rays, a flat copy of its tree of still proxies: one array,
// each node holding both children's boxes, split where a ray's expected cost is least, rebuilt at
// the first ray after a proxy entered or left that tree. Bullet's own tree is reshaped by every
// insertion and removal and spread over the heap; a ray walks the copy in contiguous memory.
class RayBroadphase : public btDbvtBroadphase {
public:
    // A node of the flat tree.
    struct Node {
        // The two children's boxes.
        float min[2][3];
        float max[2][3];
        // Each child's index in `nodes`; for a leaf, -1 less its object's index in `objects`.
        int32_t child[2];
    };
    struct StillTree {
        std::vector<Node> nodes;
        std::vector<btCollisionObject*> objects;
        // The root as a node's child is, and its box; `none` when no proxy is still.
        int32_t root = none;
        float min[3] = {0, 0, 0};
        float max[3] = {0, 0, 0};
    };
    static constexpr int32_t none = INT32_MIN;

    // The flat tree of still proxies, rebuilt first when they changed since.
    const StillTree& Still();

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    struct Item {
        btDbvtVolume volume;
        btCollisionObject* object;
    };

    // Leaving the still tree goes through a proxy's move or removal; entering it, through the pair
    // update that moves proxies left alone long enough.
    static bool IsStill(const btBroadphaseProxy* proxy);
    void Rebuild();
    void Gather(const btDbvtNode* node);
    // Builds the subtree of items [begin, end), puts its box in `volume` and returns its root as a
    // node's child is.
    int32_t Build(size_t begin, size_t end, btDbvtVolume& volume);
    // Orders items [begin, end) about the cheapest split for rays and returns where it falls.
    size_t Split(size_t begin, size_t end, const btVector3& low, const btVector3& high);

    bool stale = true;
    std::vector<Item> items;
    StillTree still;
};

}  // namespace hh
