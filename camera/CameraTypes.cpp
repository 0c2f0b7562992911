/*
 * Registers the four camera components under the names content uses for them. The strings are
 * independent of the class names, so renaming a class leaves them unchanged.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraDrag.h"
#include "camera/CameraRotateAroundHome.h"
#include "camera/FollowCamera.h"
#include "camera/PlayerMoveCameraZoom.h"
#include "platform/core/TypeRegistry.h"

void RegisterCameraTypes(hh::TypeRegistry& registry) {
    registry.Add<FollowCamera>("FollowCamera");
    registry.Add<CameraDrag>("CameraDrag");
    registry.Add<CameraRotateAroundHome>("CameraRotateAroundHome");
    registry.Add<PlayerMoveCameraZoom>("PlayerMoveCameraZoom");
}
