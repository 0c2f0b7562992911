/*
 * Plays the win sequence, started by the player-won event or by the space key. A coroutine first
 * points the win virtual camera at this object and raises its priority, then after two seconds
 * switches both virtual cameras off and sets `rotate`. From then on Update moves the main camera
 * itself, and confetti bursts keep rescheduling themselves.
 */
#include "camera/CameraRotateAroundHome.h"

#include "framework/BrovintelLogs.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void CameraRotateAroundHome::Start() {
    camera = hh::Camera::Main();
    if (!GameFlowService::Instance) {
        TarvuUtility::BrovintelLogs::GameFlowMissing();
        return;
    }
    // The handler holds a Ref and tests it, because the event can outlive this component; a bare
    // `this` would dangle.
    GameFlowService::Instance->gameEvents->OnPlayerWon += [self = hh::Ref<CameraRotateAroundHome>(this)] {
        if (self) self->StartCoroutine(self->StartRotate());
    };
}

void CameraRotateAroundHome::Update() {
    if (hh::Input::GetKeyDown(hh::KeyCode::Space)) StartCoroutine(StartRotate());
    if (!rotate) return;
    hh::Transform& view = camera->transform();
    // Turning to the house first makes Right() point along the circle, so the sideways step goes
    // around it. With world up as reference that step is level and the height stays the same.
    view.LookAt(transform().Position(), hh::math::Up);
    view.SetPosition(view.Position() + view.Right() * (rotationSpeed * hh::Time::deltaTime));
}

hh::Routine CameraRotateAroundHome::StartRotate() {
    winVC->follow = &transform();
    winVC->lookAt = &transform();
    winVC->priority = 100;
    co_await hh::WaitForSeconds(2);
    // Both virtual cameras go off before `rotate` is set, so they do not compete with Update for
    // the main camera.
    defaultVC->gameObject().SetActive(false);
    winVC->gameObject().SetActive(false);
    rotate = true;
    NewConfetti();
}

void CameraRotateAroundHome::NewConfetti() {
    if (confettiTemplates.empty()) {
        hh::Debug::LogError("CameraRotateAroundHome on '{}' has no confetti templates", gameObject().name);
        return;
    }
    hh::Vector3 r = hh::Random::InsideUnitSphere();
    // The burst lands up to 10 units away in x and z but always 2 above: a random x of 0.5 gives
    // an offset of 5. The random y is not used.
    hh::Vector3 c = transform().Position();
    const auto& chosen = confettiTemplates[hh::Random::Range(0, static_cast<int>(confettiTemplates.size()))];
    if (!chosen) {
        hh::Debug::LogWarning("CameraRotateAroundHome on '{}' has an empty confetti template",
                              gameObject().name);
    } else if (hh::GameObject* clone = hh::Instantiate(*chosen, {c.x + 10 * r.x, c.y + 2, c.z + 10 * r.z},
                                                       hh::Quaternion(1, 0, 0, 0))) {
        clone->transform().SetLocalScale(clone->transform().LocalScale() * 2.0f);
        hh::Destroy(clone, 7);
    }
    // Reached after an empty template too, so that skips one burst only, while an empty list
    // returns earlier and ends the chain. The string must match the method name registered in
    // Describe.
    Invoke("NewConfetti", hh::Random::Range(0.5f, 2.0f));
}

void CameraRotateAroundHome::Describe(hh::TypeBuilder<CameraRotateAroundHome>& type) {
    type.Field("defaultVC", &CameraRotateAroundHome::defaultVC)
        .Field("winVC", &CameraRotateAroundHome::winVC)
        .Field("rotationSpeed", &CameraRotateAroundHome::rotationSpeed)
        .Field("rotate", &CameraRotateAroundHome::rotate)
        .Field("confettiTemplates", &CameraRotateAroundHome::confettiTemplates)
        .Method("NewConfetti", &CameraRotateAroundHome::NewConfetti);
}
