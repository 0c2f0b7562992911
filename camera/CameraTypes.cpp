#include "camera/CameraTypes.h"

#include "camera/FollowCamera.h"
#include "platform/core/TypeRegistry.h"

void RegisterCameraTypes(hh::TypeRegistry& registry) {
    registry.Add<FollowCamera>("FollowCamera");
}
