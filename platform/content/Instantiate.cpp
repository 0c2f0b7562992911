/*
 * Copies live hierarchies and builds prefabs, in both cases inside a BeginConstruction and
 * EndConstruction pair. A live clone takes two passes: CloneObject creates all objects and
 * components and records which original each belongs to, then CopyFields fills in the fields. The
 * split lets a field refer to an object that comes later in the walk. Prefabs go through
 * SceneLoader instead, which builds first and resolves references afterwards.
 */
#include "platform/content/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// Links originals to their copies during one clone operation and answers the field codecs that ask
// where a reference should point.
class CloneMap : public FieldCloner {
public:
    Object* Counterpart(Object* original) const override {
        if (!original) return nullptr;
        auto found = counterparts.find(original);
        // An object that was not cloned maps to itself, which keeps references that lead out of
        // the template.
        return found == counterparts.end() ? original : found->second;
    }

    std::unordered_map<Object*, Object*> counterparts;
    // Pairs in creation order, holding just the components that CopyFields has to fill; transforms
    // are absent because their pose is copied directly.
    std::vector<std::pair<const Component*, Component*>> components;
};

GameObject* CloneObject(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject* clone = GameObject::Create(original.name);
    // False keeps the local pose instead of the world pose.
    if (parent) clone->transform().SetParent(parent, false);
    clone->tag = original.tag;
    clone->layer = original.layer;
    clone->SetActive(original.ActiveSelf());
    const Transform& from = original.transform();
    clone->transform().SetLocalPosition(from.LocalPosition());
    clone->transform().SetLocalRotation(from.LocalRotation());
    clone->transform().SetLocalScale(from.LocalScale());
    map.counterparts[const_cast<GameObject*>(&original)] = clone;
    map.counterparts[const_cast<Transform*>(&from)] = &clone->transform();

    for (const auto& component : original.Components()) {
        // The new object already has its own transform, so adding the original's again would
        // duplicate it.
        if (!component->IsAlive() || component.get() == &from) continue;
        const TypeInfo* type = TypeRegistry::Global().Of(*component);
        // Without a registered way to add it the component is skipped, and references to it keep
        // pointing at the original because it gets no map entry.
        if (!type || !type->addTo) {
            Debug::LogError("Instantiate '{}': {} is not a registered component type; the clone has none",
                            original.name, component->TypeName());
            continue;
        }
        Component* copy = type->addTo(*clone);
        map.counterparts[component.get()] = copy;
        map.components.emplace_back(component.get(), copy);
    }
    for (Transform* child : from.Children()) {
        if (child->IsAlive()) CloneObject(child->gameObject(), &clone->transform(), map);
    }
    return clone;
}

// Must run after the whole hierarchy is cloned, since the map has to be complete before references
// are translated.
void CopyFields(const CloneMap& map) {
    for (const auto& pair : map.components) {
        const Component* from = pair.first;
        Component* to = pair.second;
        const TypeInfo* type = TypeRegistry::Global().Of(*from);
        // The type needs no null check here: CloneObject records a pair only after finding the
        // registered type.
        type->ForEachField([&](const FieldInfo& field) {
            field.copy(static_cast<Component*>(to), static_cast<const Component*>(from), map);
        });
        auto* source = dynamic_cast<const Behaviour*>(from);
        // The enabled flag is not left to the registered fields, and the cast holds because the
        // copy was created from the same type.
        if (source) static_cast<Behaviour*>(to)->SetEnabled(source->IsEnabled());
    }
}

// The clone is built at the root and parented afterwards: a parent inside the original must not
// gain children while the original is being walked.
GameObject* CloneHierarchy(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::Get();
    engine.BeginConstruction();
    CloneMap map;
    GameObject* clone = CloneObject(original, nullptr, map);
    // Only the top object gets the suffix; children keep their names.
    clone->name = original.name + "(Clone)";
    // The clone keeps its local pose under the new parent: local x 1 under a parent at x 5 ends at
    // x 6, given no rotation and unit scale.
    if (parent) clone->transform().SetParent(parent, false);
    CopyFields(map);
    engine.EndConstruction();
    return clone;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    if (parent) return CloneHierarchy(original, parent);
    // At the root a local pose would be wrong for a nested original. With local x 1 under a parent
    // at x 10, the clone is moved to x 11. Scale is not converted and stays the original's local
    // scale.
    return Instantiate(original, original.transform().Position(), original.transform().Rotation(), nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine& engine = Engine::Get();
    // This outer pair also spans the pose change, so the clone is in place before the outermost
    // construction ends.
    engine.BeginConstruction();
    GameObject* clone = CloneHierarchy(original, parent);
    clone->transform().SetPositionAndRotation(position, rotation);
    engine.EndConstruction();
    return clone;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Get();
    engine.BeginConstruction();
    SceneLoader loader(prefab.path);
    GameObject* clone = loader.BuildPrefab(prefab, parent);
    // References wait until the whole prefab is built, so they can name objects that appear later
    // in it.
    loader.ResolveReferences();
    if (clone) clone->name += "(Clone)";
    engine.EndConstruction();
    return clone;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine& engine = Engine::Get();
    engine.BeginConstruction();
    GameObject* clone = Instantiate(prefab, parent);
    // The pose is in world space even with a parent, and replaces the position and rotation stored
    // in the prefab.
    if (clone) clone->transform().SetPositionAndRotation(position, rotation);
    engine.EndConstruction();
    return clone;
}

}  // namespace hh
