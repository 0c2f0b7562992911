#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class Transform;

// The lens a virtual camera gives the main camera.
struct LensSettings {
    float fieldOfView = 60;  // vertical, degrees

    static void Describe(RecordBuilder<LensSettings>& type) {
        type.Field("fieldOfView", &LensSettings::fieldOfView);
    }
};

// Where a virtual camera puts the main camera this frame.
struct CameraState {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

// A camera shot: a pose and a lens the brain on the main camera takes while this is the live
// camera of highest priority. Live while its object is active and it is enabled.
class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    // The camera sits at the follow target plus `followOffset` (world axes) while it has one.
    Ref<Transform> follow;
    // The camera faces this target while it has one.
    Ref<Transform> lookAt;
    LensSettings lens;
    Vector3 followOffset{0, 0, -10};

    static void Describe(TypeBuilder<VirtualCamera>& type);

    void OnEnable() override;
    void OnDisable() override;

    bool IsLive() const { return IsActiveAndEnabled(); }
    // Moves this object to its shot (follow, look-at) and returns the resulting state.
    CameraState UpdateState();

    // The live camera of highest priority; of equals, the one that became live last.
    static VirtualCamera* HighestPriority();
};

}  // namespace hh
