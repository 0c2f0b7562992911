#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hh {

// Shared between an object and every Ref to it; flips to dead when the engine destroys the object.
struct Liveness {
    bool alive = true;
};

// Base of everything the engine owns and destroys: scene objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    uint64_t GetInstanceID() const { return instanceId; }
    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<Liveness>& Life() const { return life; }
    // Name of the registered type (or the C++ type when unregistered), for logs and errors.
    std::string TypeName() const;

private:
    friend class Engine;
    std::shared_ptr<Liveness> life;
    uint64_t instanceId;
    bool destroyQueued = false;
};

}  // namespace hh
