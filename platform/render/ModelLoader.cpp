/*
 * Turns a JSON document into a Model in two stages. Checks on the document as a whole come first
 * and give up with null and a reason in `why`. After them the name and parts are read one by one,
 * and a mistake goes to the reader as an error while the load carries on.
 */
#include "platform/render/ModelLoader.h"

#include "platform/content/Content.h"
#include "platform/content/PlainReader.h"

namespace hh {

namespace {

// A model is a piece of furniture or a house: larger sizes, offsets or part counts are mistakes.
constexpr float maxExtent = 1000;
constexpr size_t maxParts = 1024;

// The field table is built on the first call and shared by the loads after it.
const RecordInfo& PartFields() {
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<ModelPart>(built)
            .Field("shape", &ModelPart::shape)
            .Field("size", &ModelPart::size)
            .Field("offset", &ModelPart::offset)
            .Field("euler", &ModelPart::euler)
            .Field("color", &ModelPart::color);
        return built;
    }();
    return info;
}

}  // namespace

std::shared_ptr<Asset> LoadModel(const std::string& contentPath, std::string& why) {
    std::string text;
    if (!Content::ReadText(contentPath, text, why)) return nullptr;
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    if (!document->is_object() || !document->contains("parts") || !(*document)["parts"].is_array()) {
        why = "expected an object with a \"parts\" list";
        return nullptr;
    }
    PlainReader reader(contentPath);
    auto model = std::make_shared<Model>();
    for (const auto& [key, value] : document->items()) {
        if (key == "name") {
            FieldCodec<std::string>::Read(model->name, value, reader, key);
        } else if (key != "parts") {
            // A stray key is reported but does not cost the model its parts.
            reader.Error(key, "unknown key of a model (keys: name, parts)");
        }
    }
    const Json& parts = (*document)["parts"];
    // Checked before the resize, so an oversized list allocates no parts: 1024 load, 1025 reject
    // the whole file.
    if (parts.size() > maxParts) {
        why = fmt::format("expected at most {} parts, got {}", maxParts, parts.size());
        return nullptr;
    }
    // Parts start out with their defaults, so an entry that is not an object stays a white unit
    // cube at the origin and later parts keep their index.
    model->parts.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string path = fmt::format("parts[{}]", i);
        if (!parts[i].is_object()) {
            reader.Error(path, fmt::format("expected a part object, got {}", DescribeJson(parts[i])));
            continue;
        }
        ModelPart& part = model->parts[i];
        ReadFields(PartFields().fields, "model part", &part, parts[i], reader, path);
        // Runs after ReadFields because it checks the values stored there. Sizes start at 0, while
        // offsets may lie on either side of the origin.
        KeepWithin(part.size, ModelPart{}.size, 0, maxExtent, reader, path + ".size");
        KeepWithin(part.offset, ModelPart{}.offset, -maxExtent, maxExtent, reader, path + ".offset");
    }
    return model;
}

}  // namespace hh
