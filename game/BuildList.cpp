#include "game/BuildList.h"

#include "framework/BrovintelPersistentRoot.h"
#include "framework/FxService.h"
#include "framework/GameFlowService.h"
#include "framework/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace {

void AddMainCamera() {
    hh::GameObject* camera = hh::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 12, -10});
    camera->transform().SetEulerAngles({50, 0, 0});
    camera->AddComponent<hh::Camera>();
}

void BuildBoot() {
    hh::GameObject::Create("BrovintelPersistentRoot")->AddComponent<BrovintelPersistentRoot>();
    AddMainCamera();
}

void BuildGame() {
    AddMainCamera();
    hh::GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    hh::GameObject::Create("GameFlowService")->AddComponent<GameFlowService>();
    hh::GameObject::Create("FxService")->AddComponent<FxService>();
}

}  // namespace

std::vector<std::shared_ptr<hh::SceneSource>> BuildList() {
    return {
        std::make_shared<hh::CodeScene>("Boot", BuildBoot),
        std::make_shared<hh::CodeScene>("LevelSelector", [] { AddMainCamera(); }),
        std::make_shared<hh::CodeScene>("Game", BuildGame),
    };
}
