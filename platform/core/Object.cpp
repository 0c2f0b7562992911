/*
 * Numbers each object, tracks its life through a flag and turns C++ types into readable names. The
 * flag has shared ownership, so whoever still holds it can ask about an object whose memory is
 * gone.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {
// Starts at 1, so 0 is not handed out as an id.
uint64_t nextInstanceId = 1;
}

Object::Object() : life(std::make_shared<Liveness>()), instanceId(nextInstanceId++) {}

Object::~Object() {
    life->alive = false;
}

std::string Object::TypeName() const {
    if (const auto* component = dynamic_cast<const Component*>(this)) {
        if (const TypeInfo* info = TypeRegistry::Global().Of(*component)) return info->name;
    }
    return DemangledName(typeid(*this));
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which must go back through free rather than
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strips only the leading namespace; one inside template arguments stays.
    if (name.starts_with("hh::")) name.erase(0, 4);
    return name;
}

std::string MissingReferenceMessage(const std::type_info& type, const char* field) {
    std::string message = "missing reference to " + DemangledName(type);
    if (field) message += fmt::format(" (field {})", field);
    return message;
}

}  // namespace hh
