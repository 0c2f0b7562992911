#pragma once

#include <vector>

#include "heist/ItemTypeEnum.h"
#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class GameObject;
class MeshRenderer;
}  // namespace hh

class Item;
class Line;

// A translucent place where an item of its type is delivered; it flashes and shows a guide line
// while such an item is carried, and counts toward the win once filled.
class ItemTarget : public hh::Behaviour {
public:
    bool done = false;
    ItemTypeEnum type = ItemTypeEnum::WC;
    hh::Ref<Item> item;
    hh::Vector3 position{0};
    hh::Quaternion rotation{1, 0, 0, 0};
    std::vector<hh::Ref<hh::MeshRenderer>> renderers;
    hh::Ref<hh::GameObject> lineTemplate;
    hh::Ref<Line> line;
    // Raised once, when the target receives its item: its content bindings (a sound) first, then
    // the item manager, which counts it toward the win.
    hh::BindableEvent onDone;

    static void Describe(hh::TypeBuilder<ItemTarget>& type);

    // Before the first frame: records the pose, starts the meshes at alpha 0.6 without shadows and
    // builds the guide line.
    void Start() override;
    void OnDrawGizmos() override;

    // An item starts (or, with null, stops) being carried toward this target.
    void SetItem(Item* carried);
    void StartFlash();
    void StopFlash();
    // The target receives its item: raises onDone and hides for good.
    void Done();

private:
    // The guide line, hidden until an item is carried here.
    void MakeLine();
    void KillColorTweens(hh::MeshRenderer& renderer);
};
