#pragma once

#include "framework/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

// Trails `target` at a fixed height and distance behind it (along world -Z); the rotation is
// left as set.
class FollowCamera : public TarvuUtility::Singleton<FollowCamera> {
public:
    float lerp = 0;  // kept for content; the follow reads followSpeed
    hh::Ref<hh::Transform> target;
    float zOffset = 12;
    float yOffset = 12;
    bool follow = false;
    hh::Vector3 cameraTargetPos{0};
    float followSpeed = 4;

    // Registers as the scene's follow camera, then sets the follow speed.
    void Awake() override;
    void LateUpdate() override;

    void Init();

    static void Describe(hh::TypeBuilder<FollowCamera>& type);
};
