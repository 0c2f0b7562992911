/*
 * Eases the object toward a point above and behind the target in LateUpdate, so moves made in
 * Update are already included. While `follow` is on, `target` must be set.
 */
#include "camera/FollowCamera.h"

#include <algorithm>

#include "platform/core/Time.h"

void FollowCamera::Awake() {
    Singleton::Awake();
    Init();
}

void FollowCamera::Init() {
    followSpeed = 4;
}

void FollowCamera::LateUpdate() {
    if (!follow) return;
    hh::Vector3 goal = target->Position();
    cameraTargetPos = {goal.x, goal.y + yOffset, goal.z - zOffset};
    hh::Vector3 own = transform().Position();
    // At 60 frames per second this covers about 0.067 of the gap; frames of 0.25 s or longer reach
    // the goal outright.
    float t = std::clamp(hh::Time::deltaTime * followSpeed, 0.0f, 1.0f);
    transform().SetPosition(own + (cameraTargetPos - own) * t);
}

void FollowCamera::Describe(hh::TypeBuilder<FollowCamera>& type) {
    type.Field("lerp", &FollowCamera::lerp)
        .Field("target", &FollowCamera::target)
        .Field("zOffset", &FollowCamera::zOffset)
        .Field("yOffset", &FollowCamera::yOffset)
        .Field("follow", &FollowCamera::follow)
        .Method("Init", &FollowCamera::Init);
}
