#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hh {

// The asset store's loader for materials (content/materials/*.json): "name", "color",
// "emission", "transparent", "unlit", "doubleSided". A bad value is one error line and keeps its
// default; a file that is not an object is a missing asset.
std::shared_ptr<Asset> LoadMaterial(const std::string& contentPath, std::string& why);

// A material field holds the shared material of its path: changing it changes every renderer
// that uses it (GetMaterials() gives a renderer copies of its own). Clones share it too.
template <>
struct FieldCodec<std::shared_ptr<Material>> : detail::PlainCopy<std::shared_ptr<Material>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Expected() { return "a material path, or null"; }
    static Json Write(const std::shared_ptr<Material>& value) {
        return value ? Json(value->path) : Json(nullptr);
    }
    static void Read(std::shared_ptr<Material>& out, const Json& value, FieldReader& reader,
                     const std::string& path);
};

// A mesh field names a primitive shape ("Cube", "Sphere"...); clones share the mesh.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> : detail::PlainCopy<std::shared_ptr<Mesh>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Expected() {
        return "a primitive shape name (Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone), or null";
    }
    static std::vector<std::string> Names() { return FieldCodec<PrimitiveType>::Names(); }
    // The primitive's name; null for none (or for a mesh that is no primitive).
    static Json Write(const std::shared_ptr<Mesh>& value) {
        for (const auto& [name, type] : EnumNames<PrimitiveType>::values) {
            if (value && value == Mesh::Primitive(type)) return name;
        }
        return nullptr;
    }
    static void Read(std::shared_ptr<Mesh>& out, const Json& value, FieldReader& reader,
                     const std::string& path);
};

}  // namespace hh
