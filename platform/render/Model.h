#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace hh {

// The procedural shapes meshes and model parts are made of.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::pair<const char*, PrimitiveType> values[] = {
        {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad},
        {"Cone", PrimitiveType::Cone},
    };
};

// One piece of a composite model: a shape fitted into `size`, posed by offset and Euler angles.
struct ModelPart {
    PrimitiveType shape = PrimitiveType::Cube;
    Vector3 size{1};
    Vector3 offset{0};
    Vector3 euler{0};
    Color color = Color::White();
};

// A composite model (content/models): parts in the model's local space.
struct Model : Asset {
    std::string name;
    std::vector<ModelPart> parts;
};

}  // namespace hh
