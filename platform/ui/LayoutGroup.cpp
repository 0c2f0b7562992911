#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hh {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

RectTransform& LayoutGroup::rectTransform() const {
    return RectTransform::Of(gameObject());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform().Children()) {
        if (!child->gameObject().ActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, const Vector2& size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    Vector2 pivot = child.Pivot();
    child.SetAnchoredPosition({x + size.x * pivot.x, -y - size.y * (1 - pivot.y)});
}

float LayoutGroup::AlignmentShare(int axis) const {
    int index = static_cast<int>(childAlignment);
    int step = axis == 0 ? index % 3 : index / 3;
    return static_cast<float>(step) * 0.5f;
}

}  // namespace hh
