#pragma once

#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hh {

class Component;
class Transform;
struct TypeInfo;

// The inspector's one way to change a live value: the new value as content would hold it,
// read through the same field description the scene loader uses, so an edit acts exactly as
// if the scene file had held it. References name a live object ("#name" or "#name/Type", the
// first in hierarchy order, inactive ones included); assets are content paths.
class FieldEdit {
public:
    // The error lines of one edit; empty when the value was taken.
    using Errors = std::vector<std::string>;

    static Errors Apply(Component& component, const FieldInfo& field, const Json& value);
    // `value` is a scene's "transform" object: {"position", "euler", "scale"}, any subset.
    static Errors ApplyTransform(Transform& transform, const Json& value);

    // The field's value as content would hold it; null when its kind cannot be written back.
    static Json Read(const Component& component, const FieldInfo& field);
    static Json ReadTransform(const Transform& transform);

    // Every field of the component's registered type, bases first; empty when unregistered.
    static std::vector<const FieldInfo*> Fields(const TypeInfo& type);
};

}  // namespace hh
