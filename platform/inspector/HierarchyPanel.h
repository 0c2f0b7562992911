#pragma once

namespace hh {

class GameObject;
class Inspector;
class Scene;

// Every loaded scene and the persistent objects as trees in sibling order; inactive objects
// greyed; a click selects.
class HierarchyPanel {
public:
    static void Draw(Inspector& inspector);

private:
    static void DrawScene(Inspector& inspector, const Scene& scene, const char* label, bool reveal);
    static void DrawObject(Inspector& inspector, GameObject& object, bool reveal);
};

}  // namespace hh
