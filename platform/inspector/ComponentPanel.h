#pragma once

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
    static void DrawMethods(Component& component);
};

}  // namespace hh
