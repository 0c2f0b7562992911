/*
 * Holds what Item and its helpers need to know about one piece of furniture, and prepares it in
 * two stages. Awake fills in the links and colliders found on the object, and Start detaches the
 * model and records the world pose that drops later rely on.
 */
#include "heist/ItemData.h"

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Gizmos.h"

void ItemData::Describe(hh::TypeBuilder<ItemData>& type) {
    // "type" names the component in content, so the furniture type is read as "itemType". The
    // enemy folder registers "owner": only it knows the Enemy type.
    type.Field("itemType", &ItemData::type)
        .Field("targetReleaseDistance", &ItemData::targetReleaseDistance)
        .Field("model", &ItemData::model)
        .Field("leftHandPosition", &ItemData::leftHandPosition)
        .Field("rightHandPosition", &ItemData::rightHandPosition)
        .Field("localPosOnHold", &ItemData::localPosOnHold)
        .Field("localEulerOnHold", &ItemData::localEulerOnHold)
        .Field("releaseDistance", &ItemData::releaseDistance)
        .Field("releasePoint", &ItemData::releasePoint)
        .Field("onHoldLayer", &ItemData::onHoldLayer)
        .Field("onReleaseLayer", &ItemData::onReleaseLayer);
}

void ItemData::Awake() {
    isEnable = true;
    // Start uses the model without a check, so an item with none configured needs a parent.
    if (!model) model = transform().Parent();
    ApplyLayer(onReleaseLayer);
    // Emptied first, so that running this again does not list a collider twice.
    colliders.clear();
    for (hh::Collider* collider : GetComponents<hh::Collider>()) colliders.emplace_back(collider);
    navMeshObstacle = GetComponent<hh::NavMeshObstacle>();
}

void ItemData::Start() {
    model->SetParent(nullptr, true);
    // Read after detaching, in world space. Item drops to this height, so the model must be
    // standing at its proper level by now.
    startPosition = model->Position();
    startRotation = model->Rotation();
    // Only the enemy carries items back; a level without one needs no release point.
    releasePosition = releasePoint ? releasePoint->Position() : startPosition;
}

void ItemData::OnDrawGizmos() {
    if (releasePoint) {
        hh::Gizmos::color = {1, 0, 1, 1};
        hh::Gizmos::DrawLine(transform().Position(), releasePoint->Position());
    }
    hh::Gizmos::color = hh::Color::White();
    // Until Start has run, releasePosition is zero and this marker stands at the world origin.
    hh::Gizmos::DrawLine(releasePosition, releasePosition + hh::Vector3(0, 5, 0));
}

void ItemData::ApplyLayer(const std::string& layerName) {
    int layer = hh::LayerMask::NameToLayer(layerName);
    // An unknown name yields a negative number, and the object then keeps the layer it has.
    if (layer >= 0) gameObject().layer = layer;
}
