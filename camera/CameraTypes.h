/*
 * Declares the camera registration, forward-declaring the registry to keep includes light.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterCameraTypes(hh::TypeRegistry& registry);
