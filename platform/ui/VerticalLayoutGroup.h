#pragma once

#include "platform/ui/LayoutGroup.h"

namespace hh {

// Stacks the children top to bottom in sibling order with `spacing` between them. Each child
// keeps its height; its width becomes the inner width when `childControlWidth` and
// `childForceExpandWidth` are both set. With `childForceExpandHeight` the free height is shared
// out as equal extra room per child, and each child sits in its room by the alignment.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    static void Describe(TypeBuilder<VerticalLayoutGroup>& type);
    void SetLayout() override;

protected:
    Settings CurrentSettings() const override;
};

}  // namespace hh
