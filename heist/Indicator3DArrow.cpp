/*
 * Places a bobbing arrow over a position and chooses the next item to point at when no position is
 * given. Start gathers the candidates, ShowNewTarget either shows a transform or starts
 * RandomItem, and IndicatorPointer reads `active` to know whether there is something to point at.
 */
#include "heist/Indicator3DArrow.h"

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float bobDepth = 0.5f;
constexpr float bobDuration = 0.5f;

}  // namespace

void Indicator3DArrow::Start() {
    if (items.empty()) {
        for (Item* item : hh::FindObjectsOfType<Item>()) {
            // The target links are made by ItemManager::UpdateItems, so that must have run before
            // this test for an item to be collected.
            if (item->data->isEnable && !item->data->targets.empty()) items.emplace_back(item);
        }
    }
    for (ItemTarget* target : hh::FindObjectsOfType<ItemTarget>()) {
        if (target->gameObject().ActiveSelf()) targets.emplace_back(target);
    }
    ShowNewTarget(nullptr);
}

void Indicator3DArrow::ShowNewTarget(hh::Transform* target) {
    if (target) {
        Show(target->Position());
        return;
    }
    StartCoroutine(RandomItem());
}

void Indicator3DArrow::Show(const hh::Vector3& position) {
    transform().SetPosition({position.x, height, position.z});
    SetRendererEnabled(true);
    // The bob loops without end, so the previous one must be killed or two tweens would drive the
    // same height.
    hh::Tweens::Kill(transform());
    // With height 10 and no offset parent, the arrow swings between 10 and 9.5, half a second each
    // way.
    hh::Tweens::LocalMoveY(transform(), transform().Position().y - bobDepth, bobDuration)
        .SetLoops(-1, hh::LoopType::Yoyo);
    active = true;
}

void Indicator3DArrow::Hide() {
    active = false;
    SetRendererEnabled(false);
}

hh::Routine Indicator3DArrow::RandomItem() {
    // A filled target has deactivated itself, so after this the front of the list is the first
    // open one.
    std::erase_if(targets, [](const hh::Ref<ItemTarget>& t) { return !t || !t->gameObject().ActiveSelf(); });
    std::erase_if(items, [](const hh::Ref<Item>& i) { return !i || i->data->state == ItemStateEnum::Done; });
    // Nothing here is random: list order decides. When no item matches, the arrow stays as it was.
    if (!targets.empty() && targets.front()) {
        ItemTypeEnum wanted = targets.front()->type;
        for (const hh::Ref<Item>& item : items) {
            if (item->data->isEnable && item->data->type == wanted) {
                Show(item->data->model->Position());
                break;
            }
        }
    }
    co_await hh::NextFrame();
}

void Indicator3DArrow::SetRendererEnabled(bool enabled) {
    if (auto* renderer = GetComponent<hh::MeshRenderer>()) renderer->SetEnabled(enabled);
}
