/*
 * Turns parsed scene and prefab JSON into live objects in two passes. The first walks the tree:
 * BuildObject sets an object's properties, then adds its components, then its children, and a
 * "prefab" key first builds the prefab's own tree and then puts the instance's changes on top.
 * References met on the way are only queued, since their target may come later in the file;
 * ResolveReferences is the second pass and looks them up. The current scope decides which file an
 * error names and where an id is recorded, and it is switched only while a prefab's tree is being
 * built.
 */
#include "platform/content/SceneLoader.h"

#include <algorithm>
#include <array>

#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/Prefab.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// Deeper hierarchies are refused: content never needs them and recursion must stay bounded.
constexpr int MaxDepth = 64;

// A key listed here merely passes the check in ApplyProperties; it has an effect only through a
// branch there or in BuildContents.
constexpr std::array ObjectKeys = {"name",   "id",        "tag",        "layer",
                                   "active", "transform", "components", "children"};

std::string Join(const auto& words) {
    std::string joined;
    for (const auto& word : words) joined += (joined.empty() ? "" : ", ") + std::string(word);
    return joined;
}

// An empty path is the root of a file, so its keys get no leading dot: "" and "name" give "name",
// "objects[2]" and "name" give "objects[2].name".
std::string Child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// For example, "objects[2]", "children" and 0 give "objects[2].children[0]".
std::string Item(const std::string& path, std::string_view key, size_t index) {
    return fmt::format("{}[{}]", Child(path, key), index);
}

// A plain object fails on "overrides", which has a meaning only beside "prefab".
bool IsObjectKey(std::string_view key, bool instance) {
    if (instance && (key == "prefab" || key == "overrides")) return true;
    return std::find(ObjectKeys.begin(), ObjectKeys.end(), key) != ObjectKeys.end();
}

}  // namespace

// The first scope stands for the file itself. Scopes are only ever added, and push_back on a deque
// leaves its elements in place, so the Scope pointers in current, pending and instanceScopes stay
// valid while nested prefabs add more. A vector would break them.
SceneLoader::SceneLoader(std::string file) {
    scopes.push_back({std::move(file), {}, {}});
    current = &scopes.back();
}

void SceneLoader::Error(const std::string& path, std::string_view message) {
    ReportIn(*current, path, message);
}

// Takes the scope explicitly because references are resolved after building, when current no
// longer tells which file wrote them.
void SceneLoader::ReportIn(const Scope& scope, const std::string& path, std::string_view message) {
    ++errors;
    Content::ReportError(scope.file, path, message);
}

// The result is null after a failed load, which is already reported here.
std::shared_ptr<const Asset> SceneLoader::LoadAsset(std::type_index type, const std::string& contentPath,
                                                    const std::string& path) {
    std::string why;
    auto asset = AssetStore::Global().Load(type, contentPath, why);
    if (!asset) Error(path, fmt::format("missing asset '{}': {}", contentPath, why));
    return asset;
}

// Stores the current scope with the text, because an id has a meaning only within its scope. Two
// instances of one prefab may both hold "#lid", and each reference must find the object of its own
// instance.
void SceneLoader::Reference(const std::string& path, const std::string& text,
                            std::function<std::string(GameObject&, Component*)> assign) {
    pending.push_back({current, path, text, std::move(assign)});
}

void SceneLoader::BuildScene(const Json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        Error("", "expected an object with an \"objects\" list");
        return;
    }
    // An unknown key counts as an error but does not keep the objects from being built.
    for (const auto& [key, value] : document.items()) {
        if (key != "objects") Error(key, "unknown key of a scene (keys: objects)");
    }
    const Json& objects = document["objects"];
    for (size_t i = 0; i < objects.size(); ++i) BuildObject(objects[i], Item("", "objects", i), nullptr, 0);
}

GameObject* SceneLoader::BuildPrefab(const Prefab& prefab, Transform* parent) {
    return BuildPrefabRoot(prefab, parent, 0, nullptr);
}

// Null means that this object and all below it were left out, with the error reported; callers
// that loop over a list go on with the next entry.
GameObject* SceneLoader::BuildObject(const Json& object, const std::string& path, Transform* parent,
                                     int depth) {
    if (!object.is_object()) {
        Error(path, "expected an object, got " + DescribeJson(object));
        return nullptr;
    }
    // Top-level objects have depth 0, so 63 is the deepest that is built and 64 is refused. The
    // count runs on through placed prefabs instead of starting again in each.
    if (depth >= MaxDepth) {
        Error(path, fmt::format("expected at most {} levels of children", MaxDepth));
        return nullptr;
    }
    if (object.contains("prefab")) return BuildPrefabInstance(object, path, parent, depth);
    GameObject* created = GameObject::Create("GameObject");
    if (parent) created->transform().SetParent(parent, false);
    // Runs before the contents, so the object's own id is recorded ahead of its children's and a
    // clash between them is reported at the child. Without a "name" key the object stays
    // "GameObject".
    ApplyProperties(object, *created, path, false);
    BuildContents(object, *created, path, depth);
    return created;
}

GameObject* SceneLoader::BuildPrefabInstance(const Json& object, const std::string& path, Transform* parent,
                                             int depth) {
    const Json& prefabPath = object["prefab"];
    if (!prefabPath.is_string()) {
        Error(Child(path, "prefab"),
              "expected the content path of a prefab, got " + DescribeJson(prefabPath));
        return nullptr;
    }
    std::string contentPath = prefabPath.get<std::string>();
    // The stack holds the prefabs whose trees are being built right now, not all that were ever
    // used. A containing B containing A is refused at the inner A, while two siblings may both
    // place A.
    if (std::find(prefabStack.begin(), prefabStack.end(), contentPath) != prefabStack.end()) {
        Error(Child(path, "prefab"),
              fmt::format("expected a prefab that does not contain itself, '{}' does", contentPath));
        return nullptr;
    }
    std::string why;
    // The cast also gives null when the store returns an asset that is not a Prefab, so both cases
    // end in the error below.
    auto prefab =
        std::dynamic_pointer_cast<const Prefab>(AssetStore::Global().Load(typeid(Prefab), contentPath, why));
    if (!prefab) {
        Error(Child(path, "prefab"), fmt::format("missing prefab '{}': {}", contentPath, why));
        return nullptr;
    }
    Scope* inner = nullptr;
    GameObject* root = BuildPrefabRoot(*prefab, parent, depth, &inner);
    if (!root) return nullptr;
    // If the prefab's root is itself a placed prefab, the nested call has already filed this same
    // object under the inner one's scope. Say A's root places B: the object maps to B's scope, so
    // A's scope gets B as its rootInstance, and the next line maps the object to A. Storing first
    // would lose the way to B's ids.
    if (auto placed = instanceScopes.find(root); placed != instanceScopes.end())
        inner->rootInstance = placed->second;
    instanceScopes[root] = inner;
    // By now current is the placing file's scope again, so an "id" here is recorded in that file.
    // The object may also have another id inside the prefab.
    ApplyProperties(object, *root, path, true);
    if (object.contains("overrides"))
        ApplyOverrides(object["overrides"], *inner, *root, Child(path, "overrides"));
    // Comes after the overrides, so those can match only components the prefab brought, not ones
    // the instance adds. The prefab is off the stack by now, so children added here may place it
    // again; the depth limit still bounds them.
    BuildContents(object, *root, path, depth);
    return root;
}

// Gives the prefab's tree a fresh scope, so its ids cannot clash with those of the placing file or
// of another instance. The scope and the stack entry must both be undone before returning, even
// when the root fails. The depth is passed on unchanged because the root takes the place of the
// instance. The inner pointer may be null when the caller has no use for the scope.
GameObject* SceneLoader::BuildPrefabRoot(const Prefab& prefab, Transform* parent, int depth, Scope** inner) {
    Scope* outer = current;
    scopes.push_back({prefab.path, {}, {}});
    current = &scopes.back();
    if (inner) *inner = current;
    prefabStack.push_back(prefab.path);
    GameObject* root = BuildObject(prefab.root, "", parent, depth);
    prefabStack.pop_back();
    current = outer;
    return root;
}

// Touches only the keys present, so on a prefab instance everything else keeps the prefab's value.
void SceneLoader::ApplyProperties(const Json& object, GameObject& target, const std::string& path,
                                  bool instance) {
    for (const auto& [key, value] : object.items()) {
        std::string at = Child(path, key);
        // The keys "components", "children", "prefab" and "overrides" pass this check and then
        // match no branch below; the build methods handle them.
        if (!IsObjectKey(key, instance)) {
            Error(at, fmt::format("unknown key of an object (keys: {}{})", Join(ObjectKeys),
                                  instance ? ", prefab, overrides" : ""));
        } else if (key == "name") {
            FieldCodec<std::string>::Read(target.name, value, *this, at);
        } else if (key == "id") {
            // A slash separates the steps of a reference, so an id containing one could not be
            // found by Walk.
            if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
                value.get_ref<const std::string&>().find('/') != std::string::npos) {
                Error(at, "expected an id string without '/', got " + DescribeJson(value));
                continue;
            }
            const std::string& id = value.get_ref<const std::string&>();
            // The first object keeps the id when it is used twice; the later one is still built
            // but cannot be reached by it.
            if (auto [slot, fresh] = current->ids.emplace(id, &target); !fresh) {
                Error(at, fmt::format("expected a unique id, '{}' is already used at {}", id,
                                      current->idPaths[id]));
                continue;
            }
            current->idPaths[id] = path.empty() ? "the root" : path;
        } else if (key == "tag") {
            FieldCodec<std::string>::Read(target.tag, value, *this, at);
            const auto& settings = ProjectSettings::Current();
            // An unknown tag is reported after it was stored, so the object keeps it. Values that
            // are not strings are left out, since the tag then need not come from this value.
            if (value.is_string() && !settings.HasTag(target.tag)) {
                Error(at, fmt::format("expected a tag of the project ({}), got '{}'", Join(settings.tags),
                                      target.tag));
            }
        } else if (key == "layer") {
            int layer = value.is_string() ? LayerMask::NameToLayer(value.get<std::string>()) : -1;
            // Negative and fractional numbers are not unsigned in the JSON library and leave the
            // layer at -1. The range is compared in 64 bits before narrowing: 4294967296 cut to an
            // int could turn into layer 0.
            if (value.is_number_unsigned() && value.get<uint64_t>() < uint64_t(LayerMask::LayerCount)) {
                layer = value.get<int>();
            }
            if (layer < 0) {
                Error(at, "expected a layer name of the project or a number from 0 to 31, got " +
                              DescribeJson(value));
                continue;
            }
            target.layer = layer;
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(active, value, *this, at);
            target.SetActive(active);
        } else if (key == "transform") {
            ReadTransform(value, target.transform(), *this, at);
        }
    }
}

// Static and given its reader, so it works without a loader. Each value starts from the
// transform's present one, and a missing key changes nothing: an instance that gives only
// "position" keeps the prefab's rotation and scale.
void SceneLoader::ReadTransform(const Json& value, Transform& transform, FieldReader& reader,
                                const std::string& path) {
    if (!value.is_object()) {
        reader.Error(path, "expected {\"position\", \"euler\", \"scale\"}, got " + DescribeJson(value));
        return;
    }
    for (const auto& [key, item] : value.items()) {
        std::string at = Child(path, key);
        if (key == "position") {
            Vector3 position = transform.LocalPosition();
            FieldCodec<Vector3>::Read(position, item, reader, at);
            transform.SetLocalPosition(position);
        } else if (key == "euler") {
            Quaternion rotation = transform.LocalRotation();
            FieldCodec<Quaternion>::Read(rotation, item, reader, at);
            transform.SetLocalRotation(rotation);
        } else if (key == "scale") {
            // A single number scales uniformly.
            Vector3 scale = transform.LocalScale();
            float uniform = 1;
            if (item.is_number()) {
                FieldCodec<float>::Read(uniform, item, reader, at);
                scale = Vector3(uniform);
            } else {
                FieldCodec<Vector3>::Read(scale, item, reader, at);
            }
            transform.SetLocalScale(scale);
        } else {
            reader.Error(at, "unknown key of a transform (keys: position, euler, scale)");
        }
    }
}

// For a prefab instance this adds to the components and children the prefab already brought; it
// replaces none. A bad "components" value does not stop the children.
void SceneLoader::BuildContents(const Json& object, GameObject& target, const std::string& path, int depth) {
    if (object.contains("components")) {
        const Json& components = object["components"];
        if (!components.is_array()) {
            Error(Child(path, "components"),
                  "expected a list of components, got " + DescribeJson(components));
        } else {
            for (size_t i = 0; i < components.size(); ++i) {
                BuildComponent(components[i], target, Item(path, "components", i));
            }
        }
    }
    if (object.contains("children")) {
        const Json& children = object["children"];
        if (!children.is_array()) {
            Error(Child(path, "children"), "expected a list of objects, got " + DescribeJson(children));
            return;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            BuildObject(children[i], Item(path, "children", i), &target.transform(), depth + 1);
        }
    }
}

void SceneLoader::BuildComponent(const Json& component, GameObject& target, const std::string& path) {
    if (!component.is_object()) {
        Error(path, "expected a component object, got " + DescribeJson(component));
        return;
    }
    // A missing "type" becomes a JSON null and so gets the same error as one that is not a string.
    // Binding the temporary to a const reference keeps it alive.
    const Json& typeName = component.contains("type") ? component["type"] : Json();
    if (!typeName.is_string()) {
        Error(Child(path, "type"), "expected a component type name, got " + DescribeJson(typeName));
        return;
    }
    const TypeInfo* type = TypeRegistry::Global().Find(typeName.get<std::string>());
    if (!type) {
        Error(Child(path, "type"), fmt::format("unknown component type '{}'", typeName.get<std::string>()));
        return;
    }
    // The object already has its transform, which BuildObject uses before any component is added.
    if (type->type == typeid(Transform)) {
        Error(Child(path, "type"),
              "expected a component other than Transform (the object's \"transform\" sets it)");
        return;
    }
    if (!type->addTo) {
        Error(Child(path, "type"),
              fmt::format("expected a concrete component type, '{}' is abstract", type->name));
        return;
    }
    // The component exists before its fields are read, so a bad field costs only that field and
    // not the component.
    Component* created = type->addTo(target);
    ReadComponentFields(*type, *created, component, path);
}

// Serves both new components and overrides, so fields not named keep their value, be it the
// default or the prefab's.
void SceneLoader::ReadComponentFields(const TypeInfo& type, Component& component, const Json& fields,
                                      const std::string& path) {
    for (const auto& [key, value] : fields.items()) {
        std::string at = Child(path, key);
        if (key == "type") continue;
        // Handled ahead of the registered fields, as it must go through SetEnabled for the engine
        // to hear of a change.
        if (key == "enabled") {
            auto* behaviour = dynamic_cast<Behaviour*>(&component);
            bool enabled = true;
            FieldCodec<bool>::Read(enabled, value, *this, at);
            if (behaviour) behaviour->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Error(at, fmt::format("unknown field of {} (fields: {})", type.name, type.FieldNames()));
            continue;
        }
        // Passing this loader as the reader lets the field's read function report errors, load
        // assets and queue references in the current scope.
        field->read(static_cast<Component*>(&component), value, *this, at);
    }
}

// Keys name a component of the prefab: "Type" on its root, "#id/Type" on the object with that id
// inside the prefab (or "#id/#innerId/Type" inside a prefab it places). Values are read in the
// file that holds the instance.
void SceneLoader::ApplyOverrides(const Json& overrides, Scope& inner, GameObject& root,
                                 const std::string& path) {
    if (!overrides.is_object()) {
        Error(path, "expected an object of components to override, got " + DescribeJson(overrides));
        return;
    }
    for (const auto& [key, fields] : overrides.items()) {
        std::string at = Child(path, key);
        GameObject* object = &root;
        std::string_view typeName = key;
        if (!key.empty() && key[0] == '#') {
            std::string why;
            // Looks in the prefab's scope, not the current one, because the ids in the key belong
            // to the prefab. A key such as "#lid" without a type reaches an object but is refused,
            // since an override needs a component.
            object = Walk(inner, key, typeName, why);
            if (!object || typeName.empty()) {
                Error(at, fmt::format("expected \"Type\" or \"#id/Type\" naming a component of prefab '{}'{}",
                                      inner.file, why.empty() ? "" : ": " + why));
                continue;
            }
        }
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        // An unregistered type name ends in the same error as a component the object does not
        // have.
        Component* component = type ? FindComponent(*object, *type) : nullptr;
        if (!component) {
            Error(at, fmt::format("expected a component of '{}' in prefab '{}', it has no '{}'", object->name,
                                  inner.file, typeName));
            continue;
        }
        if (!fields.is_object()) {
            Error(at, "expected an object of fields, got " + DescribeJson(fields));
            continue;
        }
        ReadComponentFields(*type, *component, fields, at);
    }
}

// Returns the first live match in component order, so a second one of the same type cannot be
// reached by name.
Component* SceneLoader::FindComponent(GameObject& object, const TypeInfo& type) const {
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && type.isInstance && type.isInstance(*component)) return component.get();
    }
    return nullptr;
}

void SceneLoader::ResolveReferences() {
    std::vector<Pending> waiting;
    // Emptying the list first means a second call does not assign again, and a reference queued
    // during an assign does not disturb the loop.
    std::swap(waiting, pending);
    for (const Pending& reference : waiting) ResolveOne(reference);
}

GameObject* SceneLoader::Walk(const Scope& scope, std::string_view text, std::string_view& rest,
                              std::string& error) const {
    const Scope* within = &scope;
    GameObject* object = nullptr;
    std::string_view steps = text;
    // Takes one id per round. "#door/#lid/Hinge" gives "door" with "#lid/Hinge" left, then "lid"
    // with "Hinge" left, which ends the loop and becomes the rest. For a bare "#door" the rest is
    // empty and means the object itself.
    while (!steps.empty() && steps[0] == '#') {
        size_t slash = steps.find('/');
        std::string id(steps.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
        // The first id is looked up in the given scope; each later one needs the object just
        // reached to be a placed prefab and goes on in that prefab's scope.
        if (object) {
            auto instance = instanceScopes.find(object);
            if (instance == instanceScopes.end()) {
                error = fmt::format("expected a placed prefab instance to hold '#{}', '{}' is not one", id,
                                    object->name);
                return nullptr;
            }
            within = instance->second;
        }
        const Scope* holder = within;
        auto found = holder->ids.find(id);
        // Falls back through prefabs that share this root, outermost first, so an id of the outer
        // prefab hides the same id further in.
        while (found == holder->ids.end() && holder->rootInstance) {
            holder = holder->rootInstance;
            found = holder->ids.find(id);
        }
        if (found == holder->ids.end()) {
            error = object ? fmt::format(
                                 "expected an object with id '{}' inside instance '{}' of prefab '{}', "
                                 "it has none",
                                 id, object->name, within->file)
                           : fmt::format(
                                 "expected a reference to an object of this file, no object has id '{}'", id);
            return nullptr;
        }
        object = found->second;
        steps = slash == std::string_view::npos ? std::string_view() : steps.substr(slash + 1);
    }
    if (steps.find('/') != std::string_view::npos) {
        error = fmt::format("expected at most one type name after the ids, got '{}'", steps);
        return nullptr;
    }
    // The rest is a view into the caller's text and is valid only as long as that text.
    rest = steps;
    return object;
}

void SceneLoader::ResolveOne(const Pending& reference) {
    std::string why;
    std::string_view typeName;
    GameObject* object = Walk(*reference.scope, reference.text, typeName, why);
    if (!object) {
        ReportIn(*reference.scope, reference.path, why);
        return;
    }
    Component* named = nullptr;
    if (!typeName.empty()) {
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        named = type ? FindComponent(*object, *type) : nullptr;
        if (!named) {
            // Cuts the type name and its slash off the text: "#door/Hinge" has 11 characters, and
            // 11 - 5 - 1 leaves the 5 of "#door".
            ReportIn(*reference.scope, reference.path,
                     fmt::format("expected a {} on '{}' ({}), it has none", typeName, object->name,
                                 reference.text.substr(0, reference.text.size() - typeName.size() - 1)));
            return;
        }
    }
    // The assign function gets a null component when the text names no type. It returns an empty
    // string on success, otherwise what it was looking for.
    std::string wanted = reference.assign(*object, named);
    if (!wanted.empty()) {
        ReportIn(*reference.scope, reference.path,
                 fmt::format("expected {}, '{}' ('{}') has none", wanted, reference.text, object->name));
    }
}

}  // namespace hh
