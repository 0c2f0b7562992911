/*
 * Stacks the children downward inside the padding, sharing out or aligning the height left over.
 * SetLayout first sums the heights and gaps, then places each child with a running offset from the
 * top.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace hh {

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
}

VerticalLayoutGroup::Settings VerticalLayoutGroup::CurrentSettings() const {
    Settings settings = LayoutGroup::CurrentSettings();
    auto own = {spacing, childControlWidth ? 1.0f : 0.0f, childForceExpandWidth ? 1.0f : 0.0f,
                childForceExpandHeight ? 1.0f : 0.0f};
    // Writes over the slots behind the base class's values and adds none, so Settings needs room
    // for baseSettings + 4.
    std::copy(own.begin(), own.end(), settings.begin() + baseSettings);
    return settings;
}

void VerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    // With no children, size() - 1 below would wrap around to a huge number.
    if (children.empty()) return;
    Vector2 inner = rectTransform().GetRect().Size() -
                    Vector2(padding.left + padding.right, padding.top + padding.bottom);
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) total += child->GetRect().height;
    float free = inner.y - total;
    // Three children of 20 with spacing 5 in a height of 100 leave 30 free, so each gets 10 extra
    // and they start at 0, 35 and 70.
    float extra = childForceExpandHeight && free > 0 ? free / static_cast<float>(children.size()) : 0;
    // When children overflow, `free` is negative, and a share of 0.5 lets them stick out equally
    // at both ends.
    float y = padding.top + (extra > 0 ? 0 : free * AlignmentShare(1));
    for (RectTransform* child : children) {
        Vector2 size = child->GetRect().Size();
        if (childControlWidth && childForceExpandWidth) size.x = inner.x;
        float x = padding.left + (inner.x - size.x) * AlignmentShare(0);
        Place(*child, x, y + extra * AlignmentShare(1), size);
        y += size.y + extra + spacing;
    }
}

}  // namespace hh
