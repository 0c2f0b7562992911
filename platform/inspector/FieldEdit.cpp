/*
 * Turns live component fields and transforms into JSON and applies edited JSON back to them.
 * Writing goes through the field's own read function or SceneLoader, with a LiveReader that loads
 * assets from the global store, resolves references among the objects now in the engine and
 * gathers error lines. Each apply uses a new LiveReader, so the returned errors belong to that
 * edit alone.
 */
#include "platform/inspector/FieldEdit.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// Reads one edited value against the running game instead of a file.
class LiveReader : public FieldReader {
public:
    FieldEdit::Errors errors;

    void Error(const std::string& path, std::string_view message) override {
        errors.push_back(fmt::format("{}: {}", path, message));
    }
    std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& contentPath,
                                           const std::string& path) override {
        std::string why;
        auto asset = AssetStore::Global().Load(type, contentPath, why);
        if (!asset) Error(path, fmt::format("missing asset '{}': {}", contentPath, why));
        return asset;
    }
    // Resolves the reference at once. For "#lamp/Light" the first character is dropped and the
    // first slash splits the rest into the object "lamp" and the type "Light"; for "#lamp" there
    // is no slash, so the whole rest is the name and assign gets a null component. The text must
    // hold at least one character, or substr throws. An empty string from assign means the target
    // was taken; otherwise it says what was expected.
    void Reference(const std::string& path, const std::string& text,
                   std::function<std::string(GameObject&, Component*)> assign) override {
        std::string_view body = std::string_view(text).substr(1);
        size_t slash = body.find('/');
        std::string name(body.substr(0, slash));
        GameObject* object = FindByName(name);
        if (!object)
            return Error(path, fmt::format("expected the name of a live object, none is named '{}'", name));
        Component* named = nullptr;
        if (slash != std::string_view::npos) {
            std::string typeName(body.substr(slash + 1));
            named = FindComponent(*object, typeName);
            if (!named) return Error(path, fmt::format("expected a {} on '{}'", typeName, name));
        }
        std::string expected = assign(*object, named);
        if (!expected.empty()) Error(path, fmt::format("expected {} on '{}'", expected, name));
    }

private:
    static GameObject* FindByName(const std::string& name) {
        GameObject* found = nullptr;
        // The visit runs on over all objects after a match, so the test on found is what keeps the
        // first of several objects with the same name.
        Engine::Get().ForEachObject(
            [&](GameObject& object) {
                if (!found && object.name == name) found = &object;
            },
            true);
        return found;
    }
    // Returns null both for a type name the registry does not know and for an object without a
    // live component of that type, so the caller reports the two alike.
    static Component* FindComponent(GameObject& object, const std::string& typeName) {
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) return nullptr;
        for (const auto& component : object.Components()) {
            if (component->IsAlive() && type->isInstance(*component)) return component.get();
        }
        return nullptr;
    }
};

}  // namespace

FieldEdit::Errors FieldEdit::Apply(Component& component, const FieldInfo& field, const Json& value) {
    LiveReader reader;
    // The field's name serves as the path, so each error line starts with the field it concerns.
    field.read(&component, value, reader, field.name);
    return reader.errors;
}

FieldEdit::Errors FieldEdit::ApplyTransform(Transform& transform, const Json& value) {
    LiveReader reader;
    SceneLoader::ReadTransform(value, transform, reader, "transform");
    return reader.errors;
}

Json FieldEdit::Read(const Component& component, const FieldInfo& field) {
    return field.write ? field.write(&component) : Json();
}

Json FieldEdit::ReadTransform(const Transform& transform) {
    // The values are local, relative to the parent, and the keys are the ones ApplyTransform
    // takes, so one entry can be edited and handed back alone.
    return {{"position", FieldCodec<Vector3>::Write(transform.LocalPosition())},
            {"euler", FieldCodec<Quaternion>::Write(transform.LocalRotation())},
            {"scale", FieldCodec<Vector3>::Write(transform.LocalScale())}};
}

std::vector<const FieldInfo*> FieldEdit::Fields(const TypeInfo& type) {
    std::vector<const FieldInfo*> fields;
    // Collects pointers to the type's own descriptions, not copies, so the list must not outlive
    // the type.
    type.ForEachField([&](const FieldInfo& field) { fields.push_back(&field); });
    return fields;
}

}  // namespace hh
