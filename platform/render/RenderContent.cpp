/*
 * Loads material files and reads the material and mesh fields of other objects from JSON. A
 * material file must parse to an object; past that check, errors in its values go to the reader
 * and the load still succeeds. The field readers hand out shared objects: materials through the
 * codec for const assets, meshes as primitives chosen by name.
 */
#include "platform/render/RenderContent.h"

#include "platform/content/Content.h"
#include "platform/content/PlainReader.h"

namespace hh {

namespace {

constexpr float maxEmission = 16;

// Built once, on the first material loaded, and reused after that.
const RecordInfo& MaterialFields() {
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<Material>(built)
            .Field("name", &Material::name)
            .Field("color", &Material::color)
            .Field("emission", &Material::emission)
            .Field("transparent", &Material::transparent)
            .Field("unlit", &Material::unlit)
            .Field("doubleSided", &Material::doubleSided);
        return built;
    }();
    return info;
}

}  // namespace

std::shared_ptr<Asset> LoadMaterial(const std::string& contentPath, std::string& why) {
    std::string text;
    if (!Content::ReadText(contentPath, text, why)) return nullptr;
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    if (!document->is_object()) {
        why = "expected a material object";
        return nullptr;
    }
    PlainReader reader(contentPath);
    auto material = std::make_shared<Material>();
    ReadFields(MaterialFields().fields, "material", material.get(), *document, reader, "");
    // Emission may glow past white; a colour holds fractions of full.
    KeepWithin(material->color, Material{}.color, 0, 1, reader, "color");
    KeepWithin(material->emission, Material{}.emission, 0, maxEmission, reader, "emission");
    return material;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const Json& value,
                                                 FieldReader& reader, const std::string& path) {
    // Starts null and is assigned to `out` whatever happens, so a read that leaves it untouched
    // clears the field.
    std::shared_ptr<const Material> shared;
    FieldCodec<std::shared_ptr<const Material>>::Read(shared, value, reader, path);
    // Materials are made changeable by their loader; the store hands every asset out as const.
    out = std::const_pointer_cast<Material>(shared);
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const Json& value,
                                             FieldReader& reader, const std::string& path) {
    // An explicit null clears the field, whereas a mismatch further down leaves `out` as it was.
    if (value.is_null()) {
        out.reset();
        return;
    }
    // Numbers, objects and other non-strings become nullopt and so share the error path of an
    // unknown shape name.
    auto shape = value.is_string() ? Mesh::PrimitiveFromName(value.get<std::string>()) : std::nullopt;
    if (!shape) return detail::Mismatch<std::shared_ptr<Mesh>>(value, reader, path);
    // Write finds the name by comparing pointers with Mesh::Primitive, so the field must hold that
    // very mesh and not a copy.
    out = Mesh::Primitive(*shape);
}

}  // namespace hh
