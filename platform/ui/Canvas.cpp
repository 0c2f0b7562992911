/*
 * Keeps the list of enabled canvases and fits the root ones to the screen when something they
 * depend on has changed. Enabling registers a canvas and refreshes it at once; later refreshes
 * come from ForceUpdateCanvases, which goes through the sorted roots and compares their dirty
 * flags and scale. A refresh sets the root's rectangle and transform first, then places the
 * authored rectangles, and arranges the layout groups last.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace hh {

namespace {

// A function-local static is built on first use, so it is ready whichever source file's statics
// are initialised first.
std::vector<Ref<Canvas>>& Registered() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Parents first, so a group sizes its children before their own groups arrange them.
void ArrangeLayouts(GameObject& object) {
    // An inactive object ends the descent, so nothing below it is arranged.
    if (!object.ActiveInHierarchy()) return;
    object.ForEachComponent<LayoutGroup>([](LayoutGroup& group) {
        if (group.IsEnabled()) group.Arrange();
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) ArrangeLayouts(object.ChildObject(i));
}

}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() {
    Registered().emplace_back(this);
    SetLayoutDirty();
    Refresh();
}

void Canvas::OnDisable() {
    // References that have gone null are dropped here too, so dead entries do not pile up.
    std::erase_if(Registered(),
                  [this](const Ref<Canvas>& canvas) { return !canvas || canvas.Get() == this; });
    SetLayoutDirty();
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Canvas::ScaleFactor() const {
    // The logarithms need positive ratios and Refresh divides by the result, so a missing size
    // gives a neutral 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 ||
        Screen::height <= 0) {
        return 1;
    }
    // Blending in log space averages ratios: a 2160x1920 screen against 1080x1920 gives 1 and 0,
    // so a match of 0.5 yields 2^0.5, about 1.41, and a match of 0 yields 2.
    float logWidth = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(matchWidthOrHeight)));
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (t->GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Refresh() {
    ++layouts;
    // Kept so that ForceUpdateCanvases can tell when the screen or the reference fields have
    // changed the scale.
    laidOutScale = ScaleFactor();
    if (IsRootCanvas()) {
        float scale = laidOutScale;
        RectTransform& rect = rectTransform();
        rect.SetPivot(Vector2(0.5f));
        // The size is in reference units and the local scale below turns it back into pixels: a
        // 2160 pixel width at scale 2 is 1080 units.
        rect.SetSizeDelta(Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) /
                          scale);
        Transform& t = transform();
        Vector3 centre(static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f,
                       0);
        // Each value is written only when it differs, so refreshing on an unchanged screen leaves
        // the transform alone.
        if (t.Position() != centre) t.SetPosition(centre);
        if (t.LocalRotation() != Quaternion(1, 0, 0, 0)) t.SetLocalRotation(Quaternion(1, 0, 0, 0));
        if (t.LocalScale() != Vector3(scale)) t.SetLocalScale(Vector3(scale));
    }
    rectTransform().PlaceAuthored();
    ArrangeLayouts(gameObject());
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    // Sorted insertion keeps canvases of one sorting order in the order they were enabled.
    static std::vector<Canvas*> roots;
    roots.clear();
    auto before = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    for (const auto& canvas : Registered()) {
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        roots.insert(std::upper_bound(roots.begin(), roots.end(), canvas.Get(), before), canvas.Get());
    }
    return roots;
}

void Canvas::SetLayoutDirty(const Transform& element) {
    Canvas* root = nullptr;
    for (const Transform* t = &element; t; t = t->Parent()) {
        // The walk goes on past the first canvas, so the outermost one wins; ForceUpdateCanvases
        // reads the flag of root canvases only.
        if (auto* canvas = t->GetComponent<Canvas>()) root = canvas;
    }
    if (root) root->changed = true;
}

void Canvas::ForceUpdateCanvases() {
    const std::vector<Canvas*>& roots = RootCanvases();
    const bool all = layoutDirty || LayoutGroup::AnySettingsChanged();
    // Refreshing a canvas neither enables nor registers one, so the list stays as read.
    for (Canvas* canvas : roots) {
        // The scale factor follows the screen size and the canvas's own fields.
        if (all || canvas->changed || canvas->ScaleFactor() != canvas->laidOutScale) canvas->Refresh();
        // What the refresh itself moved is laid out already.
        canvas->changed = false;
    }
    // Cleared after the loop, so a request raised by the refreshes themselves is dropped with the
    // one they served.
    layoutDirty = false;
}

}  // namespace hh
