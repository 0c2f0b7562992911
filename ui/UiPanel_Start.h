#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Text;
}

// The panel before the round: the level number; any press starts the round.
class UiPanel_Start : public hh::Behaviour {
public:
    hh::Ref<hh::Text> levelText;

    // Before the first frame: "Level " and the level to play.
    void Start() override;
    // While shown: a press of the primary pointer button starts the round.
    void Update() override;

    // Starts the round.
    void OnStartBtnClicked();

    static void Describe(hh::TypeBuilder<UiPanel_Start>& type);
};
