/*
 * Checks that Instantiate copies an object tree, both from a live object and from a loaded prefab.
 * References that point inside the template are turned to the matching parts of the copy, while a
 * reference to an outside object keeps its target. The tests build a template, clone it, then
 * compare pointers, field values and wake counts on both sides, so a clone that still shares state
 * with its source shows up.
 */
#include <gtest/gtest.h>

#include "platform/app/EngineTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Transform.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/Probe.h"

namespace {

using namespace hh;

class InstantiateTest : public test::ContentWorld {
protected:
    // The base set-up runs first. The registrations must be in place before a prefab is loaded,
    // because its JSON names "Probe" only as text.
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterEngineTypes();
        test::RegisterProbeTypes();
    }
};

TEST_F(InstantiateTest, CloneCopiesFieldsAndRemapsReferencesInsideTheTemplate) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Template");
    root->tag = "Player";
    root->layer = 10;
    root->transform().SetPosition({1, 2, 3});
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform(), false);
    // Set after the parenting, so it is local to the root: (1, 2, 3) + (0, 1, 0) gives the world
    // position (1, 3, 3) checked on the clone's child.
    child->transform().SetLocalPosition({0, 1, 0});
    auto* probe = root->AddComponent<test::Probe>();
    auto* childProbe = child->AddComponent<test::DerivedProbe>();
    probe->count = 5;
    probe->mood = test::Mood::Angry;
    probe->peer = childProbe;
    probe->target = &child->transform();
    probe->other = outside;
    probe->stops = {{Vector3(1), 2.0f, &child->transform()}};
    probe->onHit.bindings.push_back({child, childProbe, "Hit", {}});
    childProbe->extra = 7;
    // The two probes now point at each other, so neither copy can have its references settled
    // before the other one exists.
    childProbe->peer = probe;
    childProbe->SetEnabled(false);

    GameObject* clone = Instantiate(*root);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name, "Template(Clone)");
    EXPECT_EQ(clone->tag, "Player");
    EXPECT_EQ(clone->layer, 10);
    EXPECT_EQ(clone->transform().Position(), Vector3(1, 2, 3));
    ASSERT_EQ(clone->transform().ChildCount(), 1u);
    GameObject& cloneChild = clone->transform().GetChild(0)->gameObject();
    EXPECT_EQ(cloneChild.transform().Position(), Vector3(1, 3, 3));
    auto* copy = clone->GetComponent<test::Probe>();
    auto* childCopy = cloneChild.GetComponent<test::DerivedProbe>();
    ASSERT_TRUE(copy && childCopy);
    EXPECT_EQ(copy->count, 5);
    EXPECT_EQ(copy->mood, test::Mood::Angry);
    EXPECT_EQ(copy->peer.Get(), childCopy);
    EXPECT_EQ(copy->target.Get(), &cloneChild.transform());
    EXPECT_EQ(copy->other.Get(), outside);
    EXPECT_EQ(copy->stops.at(0).marker.Get(), &cloneChild.transform());
    EXPECT_EQ(childCopy->peer.Get(), copy);
    EXPECT_FLOAT_EQ(childCopy->extra, 7);
    EXPECT_FALSE(childCopy->IsEnabled());
    // The peer was already remapped when the copy's Awake ran, so an Awake can rely on references
    // to other parts of the clone.
    EXPECT_TRUE(copy->peerSetAtAwake);
    // The event binding is remapped like a field: the hit lands on the clone's child, even though
    // that component is disabled, and the template's child stays at 0.
    copy->onHit.Invoke();
    EXPECT_EQ(childCopy->hits, 1);
    EXPECT_EQ(childProbe->hits, 0);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(InstantiateTest, InactiveTemplateGivesInactiveCloneThatWakesWhenActivated) {
    GameObject* root = GameObject::Create("Template");
    // Switched off before the component is added, so the template's probe does not wake and its
    // count can still be 0 at the end.
    root->SetActive(false);
    auto* probe = root->AddComponent<test::Probe>();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});

    GameObject* clone = Instantiate(*root, {0, 0, 5}, math::Euler(0, 90, 0), &parent->transform());
    auto* copy = clone->GetComponent<test::Probe>();
    EXPECT_FALSE(clone->ActiveSelf());
    EXPECT_EQ(copy->awakes, 0);
    EXPECT_EQ(clone->transform().Parent(), &parent->transform());
    EXPECT_NEAR(clone->transform().Position().z, 5.0f, 1e-5);
    clone->SetActive(true);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(probe->awakes, 0);
}

TEST_F(InstantiateTest, CloningIntoItsOwnHierarchyCopiesTheTemplateOnce) {
    GameObject* root = GameObject::Create("Template");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform(), false);
    // The new parent is itself part of the template. The clone must end up with the copy of Child
    // alone, not with a copy of itself picked up on the way.
    GameObject* clone = Instantiate(*root, &child->transform());
    EXPECT_EQ(clone->transform().Parent(), &child->transform());
    EXPECT_EQ(clone->transform().ChildCount(), 1u);
}

TEST_F(InstantiateTest, PrefabAssetBuildsAFreshCopyEachTime) {
    // "#core" names a child that appears later in the file, and each copy must resolve it to its
    // own child.
    Write("prefabs/Item.json",
          R"({"name": "Item", "components": [{"type": "Probe", "count": 3, "target": "#core"}],
        "children": [{"name": "Core", "id": "core"}]})");
    auto prefab = AssetStore::Global().Load<Prefab>("prefabs/Item.json");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab, {1, 0, 0}, Quaternion(1, 0, 0, 0));
    GameObject* b = Instantiate(*prefab);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Item(Clone)");
    EXPECT_EQ(a->transform().Position(), Vector3(1, 0, 0));
    auto* pa = a->GetComponent<test::Probe>();
    auto* pb = b->GetComponent<test::Probe>();
    EXPECT_EQ(pa->count, 3);
    EXPECT_EQ(pa->awakes, 1);
    EXPECT_EQ(pa->target.Get(), a->transform().GetChild(0));
    EXPECT_EQ(pb->target.Get(), b->transform().GetChild(0));

    // A file that does not exist gives an empty result and a log line, not an exception.
    EXPECT_FALSE(AssetStore::Global().Load<Prefab>("prefabs/None.json"));
    EXPECT_TRUE(log->Contains("Missing asset 'prefabs/None.json': no such file in the content folder"));
}

}  // namespace
