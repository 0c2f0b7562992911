/*
 * Turns each mouse callback into the bindable event of the same name, with no state or filtering
 * in between.
 */
#pragma once

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/MouseHandler.h"

// Forwards the pointer events on its object's collider to designer-bound events.
class ClickHandler : public hh::Behaviour, public hh::IMouseHandler {
public:
    hh::BindableEvent onMouseUpAsButton;
    hh::BindableEvent onMouseDown;
    hh::BindableEvent onMouseUp;
    hh::BindableEvent onMouseEnter;
    hh::BindableEvent onMouseOver;
    hh::BindableEvent onMouseDrag;
    hh::BindableEvent onMouseExit;

    // Binding goes through the names registered here, so a new event needs three parts: a member,
    // an override that invokes it and an entry in Describe.
    static void Describe(hh::TypeBuilder<ClickHandler>& type);

    void OnMouseUpAsButton() override { onMouseUpAsButton.Invoke(); }
    void OnMouseDown() override { onMouseDown.Invoke(); }
    void OnMouseUp() override { onMouseUp.Invoke(); }
    void OnMouseEnter() override { onMouseEnter.Invoke(); }
    void OnMouseOver() override { onMouseOver.Invoke(); }
    void OnMouseDrag() override { onMouseDrag.Invoke(); }
    void OnMouseExit() override { onMouseExit.Invoke(); }
};
