#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

// Decorations of an item that would get in the way while carrying: they shrink away while it is
// held and grow back when it lands.
class ItemExtraObjects : public hh::Behaviour {
public:
    std::vector<hh::Ref<hh::GameObject>> extraObjects;
    std::unordered_map<hh::Ref<hh::GameObject>, hh::Vector3> objDefaultScaleDictionary;

    static void Describe(hh::TypeBuilder<ItemExtraObjects>& type);

    // Before the first frame: the scale of every extra object.
    void Start() override;

    void ScaleDown();
    void ScaleUp();

private:
    void SetColliderEnabled(hh::GameObject& extra, bool enabled);
};
