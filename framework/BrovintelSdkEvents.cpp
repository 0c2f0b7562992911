/*
 * Turns scene loads into level announcements: the listener added in Start runs a routine that
 * waits one frame, then filters and raises OnLevelLoaded.
 */
#include "framework/BrovintelSdkEvents.h"

#include "framework/GameFlowService.h"
#include "framework/SaveData.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void BrovintelSdkEvents::Start() {
    hh::Ref<BrovintelSdkEvents> self = this;
    hh::SceneManager::SceneLoaded().AddListener([self](hh::Scene& scene) {
        // Testing the captured Ref keeps a load that comes after this component is gone from
        // starting a routine on it.
        if (self) self->StartCoroutine(self->AnnounceLevel(scene.buildIndex));
    });
}

hh::Routine BrovintelSdkEvents::AnnounceLevel(int buildIndex) {
    co_await hh::NextFrame();
    if (buildIndex == 1) co_return;
    if (!GameFlowService::Instance) {
        if (!reportedScenes.insert(buildIndex).second) co_return;
        hh::Debug::LogError(
            "Place the GameFlowService object in the scene: the analytics relies on subscribing to its "
            "events");
        co_return;
    }
    OnLevelLoaded.Invoke(SaveData::Instance().GetLevel());
}
