#pragma once

#include <string>

#include "framework/InstanceSlot.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace TarvuUtility {

// One scene-wide instance per component kind T, created on demand when the scene has none.
template <class T>
class Singleton : public hh::Behaviour {
public:
    // Never empty: creates an object named after T holding a new T when no T serves.
    static T& Instance() {
        if (T* serving = _instance.Get()) return *serving;
        hh::GameObject* object = hh::GameObject::Create(TypeName());
        T* created = object->AddComponent<T>();
        _instance = created;
        return *created;
    }

    // The base creation step; a kind that overrides Awake calls it first (or last, as it documents).
    void Awake() override { RegisterInstance(_instance, static_cast<T&>(*this)); }

protected:
    static inline hh::Ref<T> _instance;

private:
    static std::string TypeName() {
        const hh::TypeInfo* info = hh::TypeRegistry::Global().Find(typeid(T));
        return info ? info->name : hh::DemangledName(typeid(T));
    }
};

}  // namespace TarvuUtility
