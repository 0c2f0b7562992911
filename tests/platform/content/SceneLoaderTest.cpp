/*
 * Checks how JSON text becomes live objects: fields, transforms, children, placed prefabs with
 * overrides, and references written as "#id" paths. Most tests write files into the content
 * folder, load a scene from text, then look objects up by name and compare pointers and values.
 * References may name objects that appear later, and they are in place before Awake. Broken
 * content is the other half: a bad object costs one error line while the rest of the scene loads,
 * and a scene file that cannot be used at all leaves the current scene running.
 */
#include <gtest/gtest.h>

#include "platform/app/EngineTypes.h"
#include "platform/content/JsonScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/Probe.h"

namespace {

using namespace hh;

// Scene text refers to components by registered name, so the engine's types and the probe types
// must both be registered before a test loads a scene.
class SceneLoaderTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterEngineTypes();
        test::RegisterProbeTypes();
    }

    // Makes `text` build scene 0 and loads it.
};

TEST_F(SceneLoaderTest, EveryFieldKindLoadsFromScene) {
    // The model has to be on disk before the scene is loaded, because the probe's "model" field
    // names it by path and the test expects the loaded asset in that field.
    Write("models/Box.json", R"({"name": "Box", "parts": [{"shape": "Cube", "size": [1, 2, 3]}]})");
    // Object A refers to B although B comes second in the list, so references can only be settled
    // once the objects of the scene exist. The last binding points back at A itself.
    LoadSceneText(R"({"objects": [
      {"name": "A", "id": "a", "components": [{"type": "Probe",
        "flag": true, "count": -7, "speed": 2.5, "label": "hi", "mood": "Angry",
        "size2": [1, 2], "offset": [1, 2, 3], "tint": "#FF000080", "turn": [0, 90, 0],
        "other": "#b", "target": "#b", "peer": "#b/Probe", "model": "models/Box.json",
        "mask": ["Item/Core", "House/Block"], "numbers": [1, 2, 3],
        "stops": [{"point": [4, 0, 4], "wait": 1.5, "marker": "#b"}],
        "onHit": [{"object": "#b", "method": "Hit"}, {"object": "#a/Probe", "method": "Hit"}]}]},
      {"name": "B", "id": "b", "components": [{"type": "Probe", "mood": 3, "tint": [0, 1, 0]}]}
    ]})");
    // The streamed part of a gtest assertion is evaluated only when the assertion fails, so
    // front() is not called on an empty list here. The same holds for the other checks written
    // this way.
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    test::Probe* a = Find<test::Probe>("A");
    test::Probe* b = Find<test::Probe>("B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->count, -7);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->mood, test::Mood::Angry);
    // B gives the mood as the number 3 and A gives it as the name "Angry"; both forms must lead to
    // the same enum value.
    EXPECT_EQ(b->mood, test::Mood::Angry);
    EXPECT_EQ(a->size2, Vector2(1, 2));
    EXPECT_EQ(a->offset, Vector3(1, 2, 3));
    EXPECT_EQ(a->tint.r, 1.0f);
    // The last two hex digits are the alpha: 0x80 is 128, so the value is 128 / 255, about 0.502.
    EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
    // B's tint lists three numbers only, so the alpha left out must come out the same as in
    // Color::Green().
    EXPECT_EQ(b->tint, Color::Green());
    // The three numbers of "turn" are Euler angles in degrees: a yaw of 90 swings Forward round to
    // +x.
    EXPECT_NEAR((a->turn * math::Forward).x, 1.0f, 1e-5);
    // The same text "#b" fills two kinds of field: the field's own type decides whether the object
    // or its transform is stored. A component reference adds the type name, as in "#b/Probe".
    EXPECT_EQ(a->other.Get(), &b->gameObject());
    EXPECT_EQ(a->target.Get(), &b->transform());
    EXPECT_EQ(a->peer.Get(), b);
    ASSERT_TRUE(a->model);
    EXPECT_EQ(a->model->parts.at(0).size, Vector3(1, 2, 3));
    // The layer names become bits of one mask: Item/Core is layer 10 and House/Block is layer 8,
    // so the value is 1024 + 256 = 1280.
    EXPECT_EQ(a->mask.value, (1u << 10) | (1u << 8));
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(a->stops.size(), 1u);
    EXPECT_EQ(a->stops[0].point, Vector3(4, 0, 4));
    EXPECT_EQ(a->stops[0].marker.Get(), &b->transform());
    // The first binding names just an object, so the component that has the method "Hit" must be
    // found on it; the second names the component outright. One raise therefore gives each probe
    // one hit.
    a->onHit.Invoke();
    EXPECT_EQ(b->hits, 1);
    EXPECT_EQ(a->hits, 1);
}

TEST_F(SceneLoaderTest, ObjectsTransformsAndChildrenAreBuiltBeforeAwake) {
    // The parent's probe refers to a component on its own child, which is described further down
    // in the same object. "scale" is a single number here and stands for all three axes.
    LoadSceneText(R"({"objects": [
      {"name": "Parent", "tag": "Player", "layer": "Item/Core",
       "transform": {"position": [1, 0, 0], "euler": [0, 90, 0], "scale": 2},
       "components": [{"type": "Probe", "peer": "#kid/DerivedProbe"}],
       "children": [{"name": "Kid", "id": "kid", "active": false, "transform": {"position": [0, 0, 1]},
                     "components": [{"type": "DerivedProbe", "extra": 4, "count": 2, "enabled": false}]}]}
    ]})");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    GameObject* parent = GameObject::Find("Parent");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->tag, "Player");
    EXPECT_EQ(parent->layer, 10);
    EXPECT_EQ(parent->transform().LocalScale(), Vector3(2));
    ASSERT_EQ(parent->transform().ChildCount(), 1u);
    GameObject& kid = parent->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(kid.ActiveSelf());
    // Local (0,0,1) under a parent yawed 90 degrees and scaled 2 lands at (1 + 2, 0, 0).
    EXPECT_NEAR(kid.transform().Position().x, 3.0f, 1e-5);
    auto* derived = kid.GetComponent<test::DerivedProbe>();
    ASSERT_TRUE(derived);
    EXPECT_FLOAT_EQ(derived->extra, 4);
    EXPECT_EQ(derived->count, 2);
    // Both switches are used on Kid: the object is inactive and the component is disabled. They
    // are stored apart, so each has its own check.
    EXPECT_FALSE(derived->IsEnabled());
    EXPECT_EQ(derived->awakes, 0);  // inactive object: no Awake yet
    auto* probe = parent->GetComponent<test::Probe>();
    EXPECT_EQ(probe->awakes, 1);
    // The peer sits on an inactive child that has not woken, yet the reference to it was already
    // set when the parent's Awake ran.
    EXPECT_TRUE(probe->peerSetAtAwake);
}

TEST_F(SceneLoaderTest, PrefabInstancesKeepTheirIdsApartAndTakeOverrides) {
    // The file uses the ids "root" and "eye", and the scene places it twice. Ids belong to the
    // instance they are in, so the two copies do not clash as duplicates.
    Write("prefabs/Guard.json", R"({"name": "Guard", "id": "root",
        "components": [{"type": "Probe", "count": 1, "target": "#eye"}],
        "children": [{"name": "Eye", "id": "eye", "components": [{"type": "Probe", "label": "eye"}]}]})");
    // An override key is a component type on the prefab's root, or "#id/Type" for one deeper
    // inside. The values are read in the scene's scope, which is why "#post" can name a scene
    // object that the prefab knows nothing about. G2 has no overrides but adds a component of its
    // own.
    LoadSceneText(R"({"objects": [
      {"name": "Post", "id": "post"},
      {"prefab": "prefabs/Guard.json", "name": "G1", "id": "g1", "transform": {"position": [5, 0, 0]},
       "overrides": {"Probe": {"count": 9, "other": "#post"}, "#eye/Probe": {"label": "sharp"}}},
      {"prefab": "prefabs/Guard.json", "name": "G2", "components": [{"type": "DerivedProbe", "peer": "#g1/Probe"}]}
    ]})");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    test::Probe* g1 = Find<test::Probe>("G1");
    test::Probe* g2 = Find<test::Probe>("G2");
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->count, 9);
    // G1's override of the count must not leak into the prefab the two instances share: G2 still
    // has the 1 from the file.
    EXPECT_EQ(g2->count, 1);
    EXPECT_EQ(g1->other.Get(), GameObject::Find("Post"));
    EXPECT_EQ(g1->target.Get(), g1->transform().GetChild(0));
    // G2 carries two probes, the prefab's and the added DerivedProbe, which sets no target. That
    // this target is G2's own Eye shows that Find returned the prefab's.
    EXPECT_EQ(g2->target.Get(), g2->transform().GetChild(0));
    EXPECT_EQ(g1->transform().GetChild(0)->GetComponent<test::Probe>()->label, "sharp");
    EXPECT_EQ(g2->transform().GetChild(0)->GetComponent<test::Probe>()->label, "eye");
    EXPECT_EQ(g1->transform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(g2->GetComponent<test::DerivedProbe>()->peer.Get(), g1);
}

// "#instance/#inner" and "#instance/#inner/Type" reach into a placed prefab instance, also through
// a prefab it places; overrides reach nested objects the same way.
TEST_F(SceneLoaderTest, ReferencesReachInsidePlacedPrefabInstances) {
    Write("prefabs/Eye.json", R"({"name": "Eye", "children": [
        {"name": "Lens", "id": "lens", "components": [{"type": "Probe", "label": "lens"}]}]})");
    // The order of the children matters to the checks below: Hand is child 0 and the placed Eye is
    // child 1. Hand has a Probe and a DerivedProbe, so a reference can show that its type name
    // picks between them.
    Write("prefabs/Guard.json", R"({"name": "Guard", "components": [{"type": "Probe"}], "children": [
        {"name": "Hand", "id": "hand", "components": [{"type": "Probe"}, {"type": "DerivedProbe"}]},
        {"prefab": "prefabs/Eye.json", "id": "eye"}]})");
    // Each "#id" in a path goes one instance deeper: "#g1/#eye/#lens" starts at the scene's G1,
    // enters the Eye that Guard places, and ends at the Lens inside it.
    LoadSceneText(R"({"objects": [
      {"prefab": "prefabs/Guard.json", "name": "G1", "id": "g1",
       "overrides": {"#eye/#lens/Probe": {"label": "sharp"}}},
      {"prefab": "prefabs/Guard.json", "name": "G2", "id": "g2"},
      {"name": "Watcher", "components": [{"type": "Probe", "target": "#g2/#hand",
        "peer": "#g1/#hand/DerivedProbe", "other": "#g1/#eye/#lens",
        "onHit": [{"object": "#g2/#eye/#lens", "method": "Hit"}]}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    // Walks by position instead of by id, so the expected pointer does not depend on the id lookup
    // under test: guard, child 1 (Eye), child 0 (Lens).
    auto lens = [](const char* guard) {
        return GameObject::Find(guard)
            ->transform()
            .GetChild(1)
            ->GetChild(0)
            ->gameObject()
            .GetComponent<test::Probe>();
    };
    test::Probe* watcher = Find<test::Probe>("Watcher");
    Transform& g1 = GameObject::Find("G1")->transform();
    Transform& g2 = GameObject::Find("G2")->transform();
    EXPECT_EQ(watcher->target.Get(), g2.GetChild(0));
    EXPECT_EQ(watcher->peer.Get(), g1.GetChild(0)->gameObject().GetComponent<test::DerivedProbe>());
    EXPECT_EQ(watcher->other.Get(), &lens("G1")->gameObject());
    EXPECT_EQ(lens("G1")->label, "sharp");
    EXPECT_EQ(lens("G2")->label, "lens");
    // The binding goes through two instance levels without naming a type. Only G2's lens may count
    // the hit; G1's was built from the same files.
    watcher->onHit.Invoke();
    EXPECT_EQ(lens("G2")->hits, 1);
    EXPECT_EQ(lens("G1")->hits, 0);
}

// A prefab whose root places another prefab (a furniture type over the item prefab): its
// instances reach the placed prefab's ids, from overrides and references alike, each instance its
// own, and an id neither file has is still one error line.
TEST_F(SceneLoaderTest, APrefabRootedOnAnotherPrefabLetsItsInstancesReachThatPrefabsIds) {
    Write("prefabs/Item.json", R"({"name": "Item", "children": [
        {"name": "Body", "id": "body", "components": [{"type": "Probe", "label": "body"}]}]})");
    // The root of Sofa has no objects of its own, it is a placed Item. "#body" is therefore an id
    // of Item.json that both this file's overrides and the scene's must be able to reach.
    Write("prefabs/Sofa.json", R"({"prefab": "prefabs/Item.json", "name": "Sofa",
        "overrides": {"#body/Probe": {"count": 2}}})");
    // S3 is the broken one: neither prefab file has an id "leg", so its override gives the single
    // error, reported under objects[3] of the scene.
    LoadSceneText(R"({"objects": [
      {"prefab": "prefabs/Sofa.json", "name": "S1", "id": "s1", "overrides": {"#body/Probe": {"label": "mine"}}},
      {"prefab": "prefabs/Sofa.json", "name": "S2", "id": "s2"},
      {"name": "Watcher", "components": [{"type": "Probe", "target": "#s2/#body", "peer": "#s1/#body/Probe"}]},
      {"prefab": "prefabs/Sofa.json", "name": "S3", "overrides": {"#leg/Probe": {"count": 5}}}
    ]})");
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors().front().find("objects[3].overrides.#leg/Probe"), std::string::npos)
        << log->Errors().front();
    // Body is the only child Item.json gives the root, so child 0 is enough to reach it without
    // using its id.
    auto body = [](const char* sofa) {
        return GameObject::Find(sofa)->transform().GetChild(0)->gameObject().GetComponent<test::Probe>();
    };
    EXPECT_EQ(body("S1")->label, "mine");
    // Two layers of overrides meet on one component: Sofa.json sets the count to 2 and the scene
    // sets the label to "mine". The outer layer must not wipe out the inner one.
    EXPECT_EQ(body("S1")->count, 2);
    EXPECT_EQ(body("S2")->label, "body");
    test::Probe* watcher = Find<test::Probe>("Watcher");
    EXPECT_EQ(watcher->target.Get(), &body("S2")->transform());
    EXPECT_EQ(watcher->peer.Get(), body("S1"));
}

// Each broken input gives exactly one error line with the file, the JSON path and what was
// expected, and the object "After" that follows still loads.
TEST_F(SceneLoaderTest, BrokenContentGivesOneLineAndTheRestLoads) {
    // `object` is pasted into the scene's list as the first entry, and `line` is a piece of the
    // expected error, often cut short before its end.
    struct Case {
        std::string object;
        std::string line;
    };
    // Some rows hold two objects in one text, so that an instance called "inst" follows the object
    // that refers to it. The speed 1e300 is valid JSON but does not fit a float, so it counts as a
    // wrong value. With the id "after" in the first object, the later object is the one reported
    // as the duplicate, and it still loads. Layers stop at 31, since a mask has 32 bits.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})",
         "scenes/Test.json: objects[0].components[0].type: unknown component type 'Nope'"},
        {R"({"components": [{"type": "Probe", "spede": 1}]})",
         "scenes/Test.json: objects[0].components[0].spede: unknown field of Probe (fields: flag, count"},
        {R"({"components": [{"type": "Probe", "count": "three"}]})",
         "scenes/Test.json: objects[0].components[0].count: expected a whole number, got the string "
         "\"three\""},
        {R"({"components": [{"type": "Probe", "count": 1.5}]})",
         "objects[0].components[0].count: expected a whole number, got the number 1.5"},
        {R"({"components": [{"type": "Probe", "mood": "Sad"}]})",
         "objects[0].components[0].mood: expected one of Calm, Angry (or its number), got the string "
         "\"Sad\""},
        {R"({"components": [{"type": "Probe", "speed": 1e300}]})",
         "objects[0].components[0].speed: expected a number, got the number 1e+300"},
        {R"({"components": [{"type": "Probe", "offset": [1, 2]}]})",
         "objects[0].components[0].offset: expected [x, y, z], got a list"},
        {R"({"components": [{"type": "Probe", "tint": "#GG0000"}]})",
         "objects[0].components[0].tint: expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\""},
        {R"({"components": [{"type": "Probe", "peer": "#ghost"}]})",
         "scenes/Test.json: objects[0].components[0].peer: expected a reference to an object of this file, "
         "no "
         "object has id 'ghost'"},
        {R"({"components": [{"type": "Probe", "peer": "after"}]})",
         "objects[0].components[0].peer: expected a reference \"#id\" or \"#id/Type\", or null, got the "
         "string"},
        {R"({"id": "x", "components": [{"type": "Probe", "peer": "#x/Transform"}]})",
         "objects[0].components[0].peer: expected a Probe, '#x/Transform' ('GameObject') has none"},
        {R"({"components": [{"type": "Probe", "stops": [{"point": [0, 0, 0], "marker": "#zz"}]}]})",
         "objects[0].components[0].stops[0].marker: expected a reference to an object of this file"},
        {R"({"components": [{"type": "Probe", "stops": [{"pointy": 1}]}]})",
         "objects[0].components[0].stops[0].pointy: unknown field of"},
        {R"({"components": [{"type": "Probe", "mask": ["Item/Core", "Item/Nope"]}]})",
         "objects[0].components[0].mask[1]: expected a layer of the project, got the string \"Item/Nope\""},
        {R"({"components": [{"type": "Probe", "model": "models/Missing.json"}]})",
         "objects[0].components[0].model: missing asset 'models/Missing.json': no such file in the content "
         "folder"},
        {R"({"components": [{"type": "Probe", "model": "../secret.json"}]})",
         "objects[0].components[0].model: missing asset '../secret.json': expected a path inside the content "
         "folder"},
        {R"({"components": [{"type": "Probe", "onHit": [{"object": "#after", "method": "Nope"}]}]})",
         "objects[0].components[0].onHit[0].object: expected a component with a bindable method 'Nope'"},
        {R"({"components": [{"type": "Transform"}]})",
         "objects[0].components[0].type: expected a component other than Transform"},
        {R"({"components": [{"count": 1}]})",
         "objects[0].components[0].type: expected a component type name, got null"},
        {R"({"prefab": "prefabs/None.json"})", "objects[0].prefab: missing prefab 'prefabs/None.json'"},
        {R"({"prefab": "prefabs/Self.json"})",
         "prefabs/Self.json: children[0].prefab: expected a prefab that does not contain itself"},
        {R"({"prefab": "prefabs/Broken.json"})",
         "objects[0].prefab: missing prefab 'prefabs/Broken.json': line 1, column 10: expected valid JSON"},
        {R"({"prefab": "prefabs/Plain.json", "overrides": {"#nope/Probe": {"count": 1}}})",
         "objects[0].overrides.#nope/Probe: expected \"Type\" or \"#id/Type\" naming a component of prefab"},
        {R"({"components": [{"type": "Probe", "peer": "#inst/#nope/Probe"}]}, {"prefab": "prefabs/Plain.json",
            "id": "inst"})",
         "scenes/Test.json: objects[0].components[0].peer: expected an object with id 'nope' inside instance "
         "'Plain' of prefab 'prefabs/Plain.json', it has none"},
        {R"({"components": [{"type": "Probe", "peer": "#after/#inner"}]})",
         "objects[0].components[0].peer: expected a placed prefab instance to hold '#inner', 'After' is not "
         "one"},
        {R"({"components": [{"type": "Probe", "peer": "#inst/#core/Probe/Probe"}]}, {"prefab":
            "prefabs/Plain.json", "id": "inst"})",
         "objects[0].components[0].peer: expected at most one type name after the ids, got 'Probe/Probe'"},
        {R"({"components": [{"type": "Probe", "peer": "#inst/#core/DerivedProbe"}]}, {"prefab":
            "prefabs/Plain.json", "id": "inst"})",
         "objects[0].components[0].peer: expected a DerivedProbe on 'Core' (#inst/#core), it has none"},
        {R"({"id": "after"})", "objects[1].id: expected a unique id, 'after' is already used at objects[0]"},
        {R"({"tag": "Boss"})",
         "objects[0].tag: expected a tag of the project (Untagged, MainCamera, Player, Wall)"},
        {R"({"layer": "Sky"})",
         "objects[0].layer: expected a layer name of the project or a number from 0 to 31"},
        {R"({"layer": 40})",
         "objects[0].layer: expected a layer name of the project or a number from 0 to 31"},
        {R"({"active": "yes"})", "objects[0].active: expected true or false, got the string \"yes\""},
        {R"({"transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]}})",
         "objects[0].transform.rotation: unknown key of a transform (keys: position, euler, scale)"},
        {R"({"colour": 1})", "objects[0].colour: unknown key of an object"},
        {R"({"children": {"name": "x"}})", "objects[0].children: expected a list of objects, got an object"},
        {R"(7)", "objects[0]: expected an object, got the number 7"},
    };
    // A prefab that places itself would build without end. The expected line names children[0] of
    // this file, not the scene's object, because that is where the loop closes.
    Write("prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "prefabs/Self.json"}]})");
    // The parser meets the comma where a value should be: counted from 1, it is column 10 of this
    // text.
    Write("prefabs/Broken.json", R"({"name": , "x"})");
    Write("prefabs/Plain.json", R"({"name": "Plain", "components": [{"type": "Probe"}],
        "children": [{"name": "Core", "id": "core", "components": [{"type": "Probe"}]}]})");
    for (const Case& c : cases) {
        // The log is emptied for each row, so the count of one below covers this row alone.
        log->Clear();
        // "After" comes behind the broken object and has a component, so finding its probe proves
        // that loading went on past the error.
        LoadSceneText(R"({"objects": [)" + c.object + R"(, {"name": "After", "id": "after",
            "components": [{"type": "Probe"}]}]})");
        std::vector<std::string> errors = log->Errors();
        // A wrong count can also mean no error at all, so the message checks for an empty list
        // before it takes the last line.
        ASSERT_EQ(errors.size(), 1u) << c.object << (errors.empty() ? "" : "\n" + errors.back());
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0] << "\nwanted: " << c.line;
        EXPECT_TRUE(Find<test::Probe>("After")) << c.object;
    }
}

TEST_F(SceneLoaderTest, SceneThatCannotLoadKeepsTheCurrentScene) {
    struct Case {
        std::string text;
        std::string line;
    };
    // In the first text the comma is followed by a closing brace at column 27. The number 1e999 is
    // too large even for a double, so it is refused while parsing, and its line carries no column.
    // A misspelt "objects" key is an error, not an empty scene.
    const Case cases[] = {
        {R"({"objects": [{"name": "x",}]})", "scenes/Bad.json: line 1, column 27: expected valid JSON"},
        {R"([1, 2])", "scenes/Bad.json: expected an object with an \"objects\" list"},
        {R"({"objects": [1e999]})", "scenes/Bad.json: expected valid JSON ("},
        {R"({"object": []})", "scenes/Bad.json: expected an object with an \"objects\" list"},
    };
    Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
    // The position in this list is the number passed to LoadScene: 0 is good, 1 is rewritten for
    // each case, and 2 has no file behind it.
    engine->SetBuildList({std::make_shared<JsonScene>("scenes/Good.json"),
                          std::make_shared<JsonScene>("scenes/Bad.json"),
                          std::make_shared<JsonScene>("scenes/Absent.json")});
    LoadScene(0);
    for (const Case& c : cases) {
        // The same scene entry is loaded again after its file has changed, which works because the
        // text is read at load time and not when the JsonScene is made.
        Write("scenes/Bad.json", c.text);
        log->Clear();
        LoadScene(1);
        EXPECT_TRUE(GameObject::Find("Survivor")) << c.text;
        EXPECT_EQ(engine->ActiveScene().name, "Good");
        // A failed load logs two errors: first the reason found in the file, then the line saying
        // that the current scene stays.
        ASSERT_EQ(log->Errors().size(), 2u) << c.text;
        EXPECT_NE(log->Errors()[0].find(c.line), std::string::npos) << log->Errors()[0];
        EXPECT_TRUE(log->Contains("Scene 'Bad' could not be loaded; the current scene stays"));
    }
    log->Clear();
    // Absent.json is not written anywhere in this test, so this covers a file that is missing, not
    // one that is malformed.
    LoadScene(2);
    EXPECT_TRUE(log->Contains("scenes/Absent.json: no such file in the content folder"));
    EXPECT_TRUE(GameObject::Find("Survivor"));
}

}  // namespace
