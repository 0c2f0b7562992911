/*
 * Turns a press and its drags into a deflection vector and moves the knob to match. A press
 * records its pointer's id, and drags and lifts of other pointers are ignored until that one
 * lifts, another press takes over or the component is disabled. Start, lift and disabling share
 * one reset to the idle state.
 */
#include "platform/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace hh {

void Joystick::Describe(TypeBuilder<Joystick>& type) {
    type.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("floating", &Joystick::floating)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

void Joystick::Start() {
    Reset();
}

void Joystick::OnDisable() {
    Reset();
}

void Joystick::OnPointerDown() {
    const PointerEventData& pointer = EventSystem::CurrentPointer();
    pointerId = pointer.pointerId;
    if (floating) {
        Transform& ring = background->transform();
        // The ring moves before the deflection is computed, because that is measured from the
        // ring's corners.
        ring.SetPosition({pointer.position, ring.Position().z});
        background->gameObject().SetActive(true);
    }
    Follow(pointer.position);
}

void Joystick::OnDrag() {
    const PointerEventData& pointer = EventSystem::CurrentPointer();
    if (pointer.pointerId == pointerId) Follow(pointer.position);
}

void Joystick::OnPointerUp() {
    if (EventSystem::CurrentPointer().pointerId == pointerId) Reset();
}

void Joystick::Follow(const Vector2& screen) {
    RectTransform& ring = *background;
    auto corners = ring.GetWorldCorners();
    float radius = glm::length(Vector2(corners[3] - corners[0])) * 0.5f;
    if (radius <= 0) return;
    Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    Vector2 offset = (screen - centre) / radius;
    if (axisOptions == AxisOptions::Horizontal) offset.y = 0;
    if (axisOptions == AxisOptions::Vertical) offset.x = 0;
    float magnitude = glm::length(offset);
    // With a radius of 50 pixels, a finger 100 pixels to the right gives (2, 0), cut back to (1,
    // 0). Offsets beyond the dead zone are not rescaled, so the output jumps from zero to about
    // `deadZone`.
    input = magnitude <= deadZone ? Vector2(0) : magnitude > 1 ? offset / magnitude : offset;
    // The knob's position is in the ring's own units, hence the rectangle's width here and not the
    // pixel radius.
    if (handle) handle->SetAnchoredPosition(input * ring.GetRect().width * 0.5f * handleRange);
}

void Joystick::Reset() {
    input = Vector2(0);
    pointerId = -2;
    if (handle) handle->SetAnchoredPosition(Vector2(0));
    if (floating && background) background->gameObject().SetActive(false);
}

}  // namespace hh
