#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace hh {

class RectTransform;

// The on-screen joystick. Its own element is the touch area (give it a raycast-target graphic,
// such as a transparent Image); `background` is the ring and `handle` the knob, a child of the
// ring anchored at its centre. A floating joystick shows its ring only while pressed, centred
// where the finger landed. The deflection is the finger's offset from the ring's centre over the
// ring's radius: each axis in -1..1, its length at most 1, zero inside the dead zone; the knob
// follows it, at most `handleRange` radii out.
class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool floating = true;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    static void Describe(TypeBuilder<Joystick>& type);
    void Start() override;
    void OnDisable() override;

    void OnPointerDown() override;
    void OnDrag() override;
    void OnPointerUp() override;

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    Vector2 Direction() const { return input; }

private:
    void Follow(const Vector2& screen);
    void Reset();

    Vector2 input{0};
    int pointerId = -2;  // the pointer holding the joystick; -2: none
};

template <>
struct EnumNames<Joystick::AxisOptions> {
    static constexpr std::pair<const char*, Joystick::AxisOptions> values[] = {
        {"Both", Joystick::AxisOptions::Both},
        {"Horizontal", Joystick::AxisOptions::Horizontal},
        {"Vertical", Joystick::AxisOptions::Vertical}};
};

}  // namespace hh
