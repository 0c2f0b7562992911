/*
 * Computes a UI element's rectangle from its parent's rectangle, its anchors, pivot and size, and
 * keeps its position in the Transform. Nothing is cached: sizes and reference points are worked
 * out on each call by walking up the parents. Changes of shape therefore record the anchored
 * positions of the whole subtree first and write them back afterwards, while changes that can
 * affect a layout mark the canvas layout dirty.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace hh {

namespace {

// Descends only through children that have a RectTransform; one without it ends the walk on that
// branch.
void CollectSubtree(RectTransform& rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(&rect, rect.AnchoredPosition());
    for (Transform* child : rect.transform().Children()) {
        if (auto* childRect = child->GetComponent<RectTransform>()) CollectSubtree(*childRect, out);
    }
}

}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::authored);
}

// A new, moved, shown, hidden or removed element may change what the layout groups arrange.
RectTransform::~RectTransform() {
    Canvas::SetLayoutDirty();
}

void RectTransform::OnAttached() {
    Canvas::SetLayoutDirty();
}

void RectTransform::OnHierarchyChanged() {
    Canvas::SetLayoutDirty();
}

// The anchored positions must be read before `change` runs, since they are derived from the
// current anchors, pivot and sizes. For example, in a parent 200 wide with a central pivot, moving
// both x anchors from 0.5 to 0 shifts the reference from 0 to -100; an element at local x 30 goes
// to -70 and its anchored x stays 30. The list holds plain pointers, so `change` must not add or
// remove elements.
template <class F>
void RectTransform::Reshape(F&& change) {
    // Parents come before their children, so each reference point is taken from a settled parent.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectSubtree(*this, kept);
    change();
    Canvas::SetLayoutDirty(transform());
    for (auto& [rect, anchored] : kept) rect->PlaceAt(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    if (value == anchorMin) return;
    Reshape([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    if (value == anchorMax) return;
    Reshape([&] { anchorMax = value; });
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (min == anchorMin && max == anchorMax) return;
    Reshape([&] {
        anchorMin = min;
        anchorMax = max;
    });
}

void RectTransform::SetPivot(const Vector2& value) {
    if (value == pivot) return;
    Reshape([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (value == sizeDelta) return;
    Reshape([&] { sizeDelta = value; });
}

// The point inside the anchor area picked by the pivot, in the parent's space. In a 200 by 100
// parent with a central pivot, both anchors at (0, 1) give (-100, 50). Without a parent rectangle
// it is zero, so the anchored and local positions are equal.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return Vector2(0);
    Rect area = parent->GetRect();
    return area.Min() + area.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

Vector2 RectTransform::AnchoredPosition() const {
    return Vector2(transform().LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // Drops a value still waiting from content, which `PlaceAuthored` would otherwise write over
    // this one later.
    authored.pending = false;
    PlaceAt(value);
}

void RectTransform::PlaceAt(const Vector2& value) {
    Vector3 local = transform().LocalPosition();
    Vector2 target = AnchorReference() + value;
    // An unchanged position returns early, so repeated placement does not mark the layout dirty
    // again.
    if (local.x == target.x && local.y == target.y) return;
    transform().SetLocalPosition({target, local.z});
    // Everything below moves along; a layout is needed only where one would put the element back.
    if (PlacedByLayout()) Canvas::SetLayoutDirty(transform());
}

bool RectTransform::PlacedByLayout() const {
    if (GetComponent<Canvas>()) return true;
    const Transform* parent = transform().Parent();
    bool arranged = false;
    if (parent) {
        parent->gameObject().ForEachComponent<LayoutGroup>(
            [&arranged](const LayoutGroup& group) { arranged = arranged || group.IsEnabled(); });
    }
    return arranged;
}

// The size is the parent's size times the anchor span, plus `sizeDelta`. Anchors 0 to 1 in a
// parent 200 wide with a delta of -20 give a width of 180, and a central pivot puts the left edge
// at -90.
Rect RectTransform::GetRect() const {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2(0);
    Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    Vector2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const {
    // The screen is flat: only the x and y of the element's axes and origin count.
    const Matrix4& m = transform().LocalToWorldMatrix();
    // Columns 0 and 1 are the element's axes on screen and column 3 its origin. With a scale of 2
    // and the origin at (100, 100), pixel (120, 100) maps to (10, 0).
    glm::mat2 axes{Vector2(m[0]), Vector2(m[1])};
    float determinant = glm::determinant(axes);
    // Collapsed axes have no inverse; `local` is left untouched.
    if (std::abs(determinant) < 1e-12f) return false;
    local = glm::inverse(axes) * (screen - Vector2(m[3]));
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && GetRect().Contains(local);
}

void RectTransform::PlaceAuthored() {
    // Placing clears the pending flag, so a second pass leaves this element alone until content
    // writes again.
    if (authored.pending) SetAnchoredPosition(authored.value);
    for (Transform* child : transform().Children()) {
        if (auto* childRect = child->GetComponent<RectTransform>()) childRect->PlaceAuthored();
    }
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return *object.AddComponent<RectTransform>();
}

}  // namespace hh
