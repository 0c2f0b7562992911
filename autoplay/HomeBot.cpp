#include "autoplay/HomeBot.h"

#include "autoplay/AutoplayRun.h"
#include "autoplay/ScreenTouch.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "ui/UiHome.h"

using namespace hh;

void HomeBot::AttachOnLoad(Engine& engine) {
    engine.SceneLoaded() += [](Scene&) {
        if (FindObjectsOfType<UiHome>().empty() || !FindObjectsOfType<HomeBot>().empty()) return;
        GameObject::Create("HomeBot")->AddComponent<HomeBot>();
    };
}

void HomeBot::Update() {
    if ((timer -= Time::deltaTime) > 0) return;
    timer = tapEvery;
    std::vector<AutoplayRun*> runs = FindObjectsOfType<AutoplayRun>();
    bool gridHouse = !runs.empty() && runs.front()->GridHouseNext();
    // The home screen's way into the grid house is the button that loads a scene.
    Button* button = ScreenTouch::ButtonCalling(gridHouse ? "BtnLoad" : "BtnPlay");
    if (!button) {
        Debug::LogError("HomeBot: the home screen shows no {} button", gridHouse ? "grid house" : "play");
        return;
    }
    ScreenTouch::Tap(button->gameObject());
}
