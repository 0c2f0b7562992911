#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/FieldCodec.h"
#include "platform/render/Model.h"

namespace hh {

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::pair<const char*, PrimitiveType> values[] = {
        {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad},
        {"Cone", PrimitiveType::Cone},
    };
};

// The asset store's loader for composite models (content/models):
// {"name": "Chair", "parts": [{"shape": "Cube", "size": [..], "offset": [..], "euler": [..], "color":
// [..]}]}. A bad part value is one error line and keeps its default; a file that is not a model is missing.
std::shared_ptr<Asset> LoadModel(const std::string& contentPath, std::string& why);

}  // namespace hh
