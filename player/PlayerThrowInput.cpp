/*
 * A press records its time, its place and whether it hit a button; the release is measured against
 * that record and throws if it was a tap. The throw button arrives at the same BtnThrow, and
 * PlayerBrain decides whether a throw is possible.
 */
#include "player/PlayerThrowInput.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "player/PlayerBrain.h"

namespace {

hh::Vector2 Pointer() {
    hh::Vector3 p = hh::Input::MousePosition();
    return {p.x, p.y};
}

}  // namespace

void PlayerThrowInput::Describe(hh::TypeBuilder<PlayerThrowInput>& type) {
    type.Field("tapDuration", &PlayerThrowInput::tapDuration)
        .Field("tapDistance", &PlayerThrowInput::tapDistance)
        .Method("BtnThrow", &PlayerThrowInput::BtnThrow);
}

void PlayerThrowInput::Update() {
    if (hh::Input::GetMouseButtonDown(0)) {
        // Unscaled time keeps the tap limit in real seconds when the game runs slowed.
        pressTime = hh::Time::unscaledTime;
        pressPosition = Pointer();
        // A button handles its own press; the throw button throws through its click.
        hh::Graphic* under = hh::EventSystem::Raycast(pressPosition);
        // The hit graphic may be a label inside the button, so its parents are searched as well.
        pressOnButton = under && under->GetComponentInParent<hh::Button>();
    }
    if (!hh::Input::GetMouseButtonUp(0) || pressOnButton) return;
    bool quick = hh::Time::unscaledTime - pressTime <= tapDuration;
    bool still = glm::distance(Pointer(), pressPosition) <= tapDistance;
    if (quick && still) BtnThrow();
}

void PlayerThrowInput::BtnThrow() {
    PlayerBrain::Instance().ThrowItem();
}
