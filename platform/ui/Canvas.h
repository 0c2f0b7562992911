#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class RectTransform;
class Transform;

// A screen-space UI root. Its rectangle covers the screen in reference units: the reference
// resolution is scaled to the screen by matching its width (0), its height (1) or a blend of the
// two (logarithmic, as 0..1). The canvas places its own transform so that world positions below
// it are screen pixels. Elements are drawn in hierarchy order (later siblings on top); canvases by
// `sortingOrder`. A canvas inside another canvas is a plain element of the outer one.
class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    static void Describe(TypeBuilder<Canvas>& type);
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    // Screen pixels per reference unit.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    // Fits the canvas to the screen and arranges the layout groups below it.
    void Refresh();

    // The enabled root canvases on active objects, in drawing order. The list is refilled by the
    // next call; it keeps its storage, so a steady frame allocates nothing for it.
    static const std::vector<Canvas*>& RootCanvases();
    // Refreshes each root canvas now in which anything laid out changed since the last time (the
    // UI does this before routing input and before drawing).
    static void ForceUpdateCanvases();
    // Asks the next ForceUpdateCanvases to lay every canvas out again: an element was added, shown,
    // hidden, re-parented or removed. The screen size and the canvases' scale are compared there.
    static void SetLayoutDirty() { layoutDirty = true; }
    // The same for the root canvas of `element` alone: it was reshaped or a layout places it.
    static void SetLayoutDirty(const Transform& element);
    // Canvas refreshes since start-up, for checks that an idle UI is not laid out.
    static int64_t LayoutCount() { return layouts; }

private:
    static inline bool layoutDirty = true;
    static inline int64_t layouts = 0;
    float laidOutScale = 0;  // the scale factor of the last refresh
    bool changed = false;    // an element below changed since the last refresh
};

}  // namespace hh
