#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

// Pans its object by dragging, while the round runs, inside the rectangle of x and z bounds.
class CameraDrag : public hh::Behaviour {
public:
    int cameraDragSpeed = 50;  // set to 1 before the first frame
    hh::Vector3 nextPos{0};
    // x stays inside (rightX, leftX) and z inside (forwardZ, BackZ); the upper bound wins when
    // the two cross.
    float leftX = 0;
    float rightX = 0;
    float forwardZ = -100;
    float BackZ = 40;

    void Start() override;
    void Update() override;

    static void Describe(hh::TypeBuilder<CameraDrag>& type);
};
