/*
 * Draws a gizmo sphere of size 0.2 at the object's own position.
 */
#include "heist/PickupPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Gizmos.h"

void PickupPoint::OnDrawGizmos() {
    hh::Gizmos::color = {1, 0.92156863f, 0.015686275f, 1};
    hh::Gizmos::DrawSphere(transform().Position(), 0.2f);
}
