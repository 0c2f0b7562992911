/*
 * On a countdown, taps the one button that moves the run on from the home screen or the level
 * selector. Update picks the screen, then HomeButton or SelectorButton picks the button from what
 * AutoplayRun reports. Only the timer is kept between taps, so each choice is made afresh.
 */
#include "autoplay/HomeBot.h"

#include <fmt/format.h>

#include <string>

#include "autoplay/AutoplayRun.h"
#include "autoplay/ScreenTouch.h"
#include "framework/LevelSelectorUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UiHome.h"

using namespace hh;

namespace {

// The first shown, pressable button whose label reads `label`: the selector's level buttons are
// made at run time and call no named method.
Button* ButtonLabelled(const std::string& label) {
    for (Button* button : FindObjectsOfType<Button>()) {
        if (!button->interactable || !button->gameObject().ActiveInHierarchy()) continue;
        // Only the first Text found under a button is compared, and the match is exact: "Level 1"
        // does not match "Level 10".
        Text* text = button->gameObject().GetComponentInChildren<Text>();
        if (text && text->text == label) return button;
    }
    return nullptr;
}

}  // namespace

void HomeBot::AttachOnLoad(Engine& engine) {
    engine.SceneLoaded() += [](Scene&) {
        bool screen = !FindObjectsOfType<UiHome>().empty() || !FindObjectsOfType<LevelSelectorUI>().empty();
        // A HomeBot that is already there keeps the job; a second would tap on its own timer.
        if (!screen || !FindObjectsOfType<HomeBot>().empty()) return;
        GameObject::Create("HomeBot")->AddComponent<HomeBot>();
    };
}

void HomeBot::Update() {
    if ((timer -= Time::deltaTime) > 0) return;
    // Reset before the search, so a missing button logs one error per interval, not one per frame.
    timer = tapEvery;
    const AutoplayRun* run = FindObjectOfType<AutoplayRun>();
    bool selector = FindObjectOfType<LevelSelectorUI>() != nullptr;
    Button* button = selector ? SelectorButton(run) : HomeButton(run);
    if (!button) {
        Debug::LogError("HomeBot: the {} shows no button to go on with",
                        selector ? "level selector" : "home screen");
        return;
    }
    ScreenTouch::Tap(button->gameObject());
}

Button* HomeBot::HomeButton(const AutoplayRun* run) {
    // The home screen's way into the grid house is the button that loads a scene.
    if (run && run->GridHouseNext()) return ScreenTouch::ButtonCalling("BtnLoad");
    if (run && run->LevelAfterGivingUp() > 0) return ScreenTouch::ButtonCalling("BtnLevels");
    return ScreenTouch::ButtonCalling("BtnPlay");
}

Button* HomeBot::SelectorButton(const AutoplayRun* run) {
    // No run counts as level 0 and leads to BtnBack; 4 looks for "Level 4".
    int level = run ? run->LevelAfterGivingUp() : 0;
    if (level > 0) return ButtonLabelled(fmt::format("Level {}", level));
    return ScreenTouch::ButtonCalling("BtnBack");
}
