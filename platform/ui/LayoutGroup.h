#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class RectTransform;

// Where content sits inside a rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    static void Describe(RecordBuilder<RectOffset>& record) {
        record.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

// Arranges the active children of its element; the canvas runs it before input and before
// drawing. Children are placed by their top-left corner (their anchors are set to the top-left of
// this element); their pivots stay as they are.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<LayoutGroup>& type);
    void OnEnable() override;
    void OnDisable() override;

    // Places the children now.
    virtual void SetLayout() = 0;
    // Places the children and notes the settings they were placed with (the canvas calls it).
    void Arrange();
    // Whether an enabled group's settings differ from those it was last arranged with.
    static bool AnySettingsChanged();

protected:
    // The group's settings as numbers; each kind of group appends its own after the base's.
    using Settings = std::array<float, 16>;
    static constexpr size_t baseSettings = 5;
    virtual Settings CurrentSettings() const;

    RectTransform& rectTransform() const;
    // The active children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's top-left corner at (x, y) measured right and down from this element's
    // top-left corner, with the given size.
    static void Place(RectTransform& child, float x, float y, const Vector2& size);
    // 0, 0.5 or 1: the share of free space before the content, along x (horizontal) or y (down).
    float AlignmentShare(int axis) const;

private:
    Settings arranged{};
};

}  // namespace hh
