/*
 * Keeps one TypeInfo per component type and finds it again by registered name or by C++ type.
 * Insert creates the entry, and the templates in the header then fill in its fields and methods.
 * Searches go from a type along its base links, so a derived field hides a base field of the same
 * name. A base link is looked up at the moment it is declared, so a base must be registered before
 * the types that name it.
 */
#include "platform/core/TypeRegistry.h"

#include <unordered_set>

#include "platform/core/Log.h"

namespace hh {

std::string DescribeArgument(const MethodArgument& argument) {
    struct Describe {
        std::string operator()(std::monostate) const { return "no argument"; }
        std::string operator()(const std::string& text) const { return DescribeJson(Json(text)); }
        std::string operator()(int number) const { return DescribeJson(Json(number)); }
        std::string operator()(float number) const { return fmt::format("the number {}", number); }
        std::string operator()(bool flag) const { return DescribeJson(Json(flag)); }
    };
    return std::visit(Describe{}, argument);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const MethodArgument& argument) const {
    for (const TypeInfo* info = this; info; info = info->base) {
        for (const MethodInfo& method : info->methods) {
            // The argument is part of the match, so one name can have several overloads, and a
            // derived method that refuses the value does not hide a base method that takes it. The
            // first match wins: with float and int overloads, the int 2 goes to whichever was
            // registered first, because a float parameter accepts ints too.
            if (method.name == methodName && method.accept(argument)) return &method;
        }
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* info = this; info; info = info->base) {
        for (const FieldInfo& field : info->fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const char* detail::InternFieldLabel(std::string label) {
    // Set nodes never move, so the text stays where the Refs point.
    static std::unordered_set<std::string> labels;
    // A label that is already present returns the pointer to the stored copy.
    return labels.insert(std::move(label)).first->c_str();
}

void TypeRegistry::NameRefFields(Component& component) const {
    const TypeInfo* info = Of(component);
    if (!info) return;
    info->ForEachField([&component](const FieldInfo& field) {
        // The address must be passed as a Component*, because the setter casts the void* back to
        // exactly that type before it goes down to the concrete one.
        if (field.nameRef) field.nameRef(&component);
    });
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (base) base->ForEachField(visit);
    for (const FieldInfo& field : fields) visit(field);
}

std::string TypeInfo::FieldNames() const {
    std::string names;
    ForEachField([&names](const FieldInfo& field) {
        names += names.empty() ? "" : ", ";
        names += field.name;
    });
    return names.empty() ? "none" : names;
}

std::string RegisteredTypeName(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    return info ? info->name : DemangledName(type);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index type) {
    // A type that is already known keeps its entry and its first name; the new name is dropped.
    if (auto found = byType.find(type); found != byType.end()) return *found->second;
    if (byName.contains(name)) Debug::LogError("Component type name '{}' is registered twice", name);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    types.push_back(std::move(info));
    // The maps hold raw pointers, which stay valid while the vector grows because each TypeInfo
    // has its own allocation. When a name is taken twice, the later type wins here and the earlier
    // one can still be found by type.
    byName[raw->name] = raw;
    byType.emplace(type, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto found = byName.find(std::string(name));
    return found == byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

const MethodInfo* TypeRegistry::FindMethod(const Component& component, std::string_view methodName,
                                           const MethodArgument& argument) const {
    // The lookup uses the exact dynamic type, so an unregistered subclass finds nothing even if
    // its base is registered.
    const TypeInfo* info = Of(component);
    return info ? info->FindMethod(methodName, argument) : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> all;
    for (const auto& info : types) all.push_back(info.get());
    return all;
}

}  // namespace hh
