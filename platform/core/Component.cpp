/*
 * Forwards a component's calls to the object that owns it, and a behaviour's enabling, coroutines
 * and delayed calls to the engine. The owner is used without a null check, so the component must
 * be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hh {

Transform& Component::transform() const {
    return owner->transform();
}

std::string& Component::Tag() const {
    return owner->tag;
}

bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    // Changed before the engine is told, so IsActiveAndEnabled already gives the new answer during
    // that call.
    enabled = value;
    Engine::Get().EnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    // An enabled behaviour still gives false once it is destroyed or while its object is inactive
    // in the hierarchy.
    return enabled && IsAlive() && gameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Get().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    Engine::Get().Routines().StopAll(*this);
}

void Behaviour::Invoke(std::string methodName, float delay) {
    Engine::Get().Routines().Invoke(*this, std::move(methodName), delay);
}

void Behaviour::CancelInvoke() {
    Engine::Get().Routines().CancelInvoke(*this, {});
}

void Behaviour::CancelInvoke(std::string_view methodName) {
    Engine::Get().Routines().CancelInvoke(*this, methodName);
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
    return Engine::Get().Routines().IsInvoking(*this, methodName);
}

}  // namespace hh
