#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Rect.h"

namespace hh {

// An anchored position written by content, waiting to be placed (see RectTransform).
struct AuthoredPosition {
    Vector2 value{0};
    bool pending = false;
};

// The rectangle of a UI element inside its parent's rectangle. Anchors (fractions of the parent
// rectangle, 0..1) fix the reference area; the pivot (a fraction of the element's own rectangle)
// is the point the anchored position places, the transform's origin, and the centre of its
// rotation and scale. The element's x and y position lives in its Transform (the two always
// agree): `AnchoredPosition` reads it relative to the anchor reference point, and changing the
// anchors, pivot or size keeps the anchored position of the element and of every element below.
// Under a screen canvas a transform's world position is in screen pixels. Content writes the
// anchors, pivot and size as they are and the anchored position as a pending value, which the
// canvas places before it next draws or routes input (parents first), unless code has set the
// anchored position by then.
class RectTransform : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const Vector2& value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(const Vector2& value);
    // Size beyond the anchor area (the size itself when both anchors are equal).
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    // The pivot's position relative to the anchor reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);

    // The element's rectangle in its own space: the pivot at the origin.
    Rect GetRect() const;
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

    // A screen pixel in the element's own space (the plane of its rectangle); false when the
    // element is collapsed to a line or a point.
    bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // The RectTransform of an object, added when it has none.
    static RectTransform& Of(GameObject& object);
    // Places the pending anchored positions of this element and of everything below it.
    void PlaceAuthored();

    ~RectTransform() override;
    void OnAttached() override;
    void OnHierarchyChanged() override;

private:
    // Applies a change of anchors, pivot or size, keeping the anchored positions below.
    template <class F>
    void Reshape(F&& change);
    Vector2 AnchorReference() const;
    // Puts the pivot at `value` from the anchor reference point, leaving a pending position be.
    void PlaceAt(const Vector2& value);
    // Whether a layout places this element: it is a canvas or an enabled layout group's child.
    bool PlacedByLayout() const;

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100};
    AuthoredPosition authored;
};

template <>
struct FieldCodec<AuthoredPosition> : detail::PlainCopy<AuthoredPosition> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string Expected() { return FieldCodec<Vector2>::Expected(); }
    static Json Write(const AuthoredPosition& value) { return FieldCodec<Vector2>::Write(value.value); }
    static void Read(AuthoredPosition& out, const Json& value, FieldReader& reader, const std::string& path) {
        FieldCodec<Vector2>::Read(out.value, value, reader, path);
        out.pending = true;
    }
};

}  // namespace hh
