/*
 * Keeps a list of the enabled layout groups and gives them shared helpers for picking, aligning
 * and placing children. Enabling or disabling a group marks the layout dirty; edits to plain
 * fields are found instead by comparing each group's current settings with those saved when it was
 * last arranged.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hh {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

namespace {

std::vector<Ref<LayoutGroup>>& Enabled() {
    static std::vector<Ref<LayoutGroup>> groups;
    return groups;
}

}  // namespace

void LayoutGroup::OnEnable() {
    Enabled().emplace_back(this);
    Canvas::SetLayoutDirty();
}

void LayoutGroup::OnDisable() {
    // Also drops references whose group is gone, so the list does not gather dead entries.
    std::erase_if(Enabled(), [this](const Ref<LayoutGroup>& group) { return !group || group.Get() == this; });
    Canvas::SetLayoutDirty();
}

void LayoutGroup::Arrange() {
    SetLayout();
    arranged = CurrentSettings();
}

bool LayoutGroup::AnySettingsChanged() {
    return std::any_of(Enabled().begin(), Enabled().end(), [](const Ref<LayoutGroup>& group) {
        return group && group->CurrentSettings() != group->arranged;
    });
}

LayoutGroup::Settings LayoutGroup::CurrentSettings() const {
    return {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment)};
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
    // Converts a top-left corner to a pivot position, with y pointing up. For (10, 20), size 100
    // by 50 and a central pivot, the result is (60, -45).
    child.SetAnchoredPosition({x + size.x * pivot.x, -y - size.y * (1 - pivot.y)});
}

float LayoutGroup::AlignmentShare(int axis) const {
    int index = static_cast<int>(childAlignment);
    // The enum runs row by row, three to a row: MiddleRight is 5, so x gets 2 (share 1) and y gets
    // 1 (share 0.5).
    int step = axis == 0 ? index % 3 : index / 3;
    return static_cast<float>(step) * 0.5f;
}

}  // namespace hh
