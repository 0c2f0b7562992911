#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hh {

struct Prefab;
struct TypeInfo;

// Builds scene objects from content JSON (scenes, prefab instances, instantiated prefabs) through
// the type registry. Bad content is one error line naming the file, the JSON path and what was
// expected; the rest goes on. Call inside an engine construction so Awake waits for the whole
// hierarchy, and call ResolveReferences once the objects exist.
class SceneLoader : public FieldReader {
public:
    explicit SceneLoader(std::string file);

    // Builds the "objects" of a scene document at the root of the active scene.
    void BuildScene(const Json& document);
    // Builds a copy of the prefab's hierarchy; null when its root cannot be built.
    GameObject* BuildPrefab(const Prefab& prefab, Transform* parent);
    // Fills every reference read so far; a reference that fits no object is one error.
    void ResolveReferences();

    int ErrorCount() const { return errors; }

    // Reads a "transform" value ({"position", "euler", "scale"}) into `transform`, as scenes hold it.
    static void ReadTransform(const Json& value, Transform& transform, FieldReader& reader,
                              const std::string& path);

    void Error(const std::string& path, std::string_view message) override;
    std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& contentPath,
                                           const std::string& path) override;
    void Reference(const std::string& path, const std::string& text,
                   std::function<std::string(GameObject&, Component*)> assign) override;

private:
    // The ids of one file: a scene, or one instance of a prefab.
    struct Scope {
        std::string file;
        std::unordered_map<std::string, GameObject*> ids;
        std::unordered_map<std::string, std::string> idPaths;
        // When the prefab's root is itself a placed prefab: that prefab's scope, whose ids the
        // instance's references reach too.
        const Scope* rootInstance = nullptr;
    };
    struct Pending {
        Scope* scope;
        std::string path;
        std::string text;
        std::function<std::string(GameObject&, Component*)> assign;
    };

    GameObject* BuildObject(const Json& object, const std::string& path, Transform* parent, int depth);
    GameObject* BuildPrefabInstance(const Json& object, const std::string& path, Transform* parent,
                                    int depth);
    GameObject* BuildPrefabRoot(const Prefab& prefab, Transform* parent, int depth, Scope** inner);
    void ApplyProperties(const Json& object, GameObject& target, const std::string& path, bool instance);
    void BuildContents(const Json& object, GameObject& target, const std::string& path, int depth);
    void BuildComponent(const Json& component, GameObject& target, const std::string& path);
    void ReadComponentFields(const TypeInfo& type, Component& component, const Json& fields,
                             const std::string& path);
    void ApplyOverrides(const Json& overrides, Scope& inner, GameObject& root, const std::string& path);
    Component* FindComponent(GameObject& object, const TypeInfo& type) const;
    // Follows "#id" and then "#innerId" steps into placed prefab instances; the object reached, with
    // `rest` set to what follows it (a type name or empty), or null with `error` set.
    GameObject* Walk(const Scope& scope, std::string_view text, std::string_view& rest,
                     std::string& error) const;
    void ResolveOne(const Pending& reference);
    void ReportIn(const Scope& scope, const std::string& path, std::string_view message);

    std::deque<Scope> scopes;
    // The ids inside each placed prefab instance, by the instance's root.
    std::unordered_map<const GameObject*, const Scope*> instanceScopes;
    Scope* current = nullptr;
    std::vector<Pending> pending;
    std::vector<std::string> prefabStack;
    int errors = 0;
};

}  // namespace hh
