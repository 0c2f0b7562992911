#pragma once

#include <string>

#include "platform/core/TypeRegistry.h"

namespace hh {

class Component;
class GameObject;
class Inspector;

// The selected object: its active flag, transform and every component with each field its
// type registers, edited through FieldEdit, and a button for each bindable method.
class ComponentPanel {
public:
    static void Draw(Inspector& inspector);

private:
    static void DrawObject(Inspector& inspector, GameObject& object);
    static void DrawTransform(Inspector& inspector, GameObject& object);
    static void DrawComponent(Inspector& inspector, Component& component);
    static void DrawMethods(Inspector& inspector, Component& component);
    // A method that takes a value: its button asks for the value first.
    static void DrawMethodWithArgument(Inspector& inspector, Component& component, const MethodInfo& method);
    // A typed value: true/false, a whole number, a number, or a string (quoted or bare).
    static MethodArgument ParseArgument(const std::string& text);
    static void Call(Inspector& inspector, Component& component, const MethodInfo& method,
                     const MethodArgument& argument);
};

}  // namespace hh
