/*
 * Checks the inspector's way of reading and writing component fields against the scene loader,
 * which serves as the reference. The fixture loads one object with a value for every tested field,
 * one with defaults, and one that references point at. Tests write JSON values into fields looked
 * up in the type registry, then compare the live component with the loaded one or with a snapshot
 * taken before the write. The remaining tests cover transforms, refused values with their
 * messages, the order and kinds of listed fields, and meshes chosen by name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/EngineTypes.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/inspector/FieldEdit.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/Probe.h"

namespace {

using namespace hh;
using test::Probe;

// "Loaded" holds every case's value from the scene file; "Edited" starts from the defaults and
// takes the same values through the inspector's write path.
class FieldEditTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        // Both registrations come before the scene is loaded, because the scene names its
        // component types as strings. The model file is likewise written before the scene that
        // refers to it.
        RegisterEngineTypes();
        test::RegisterProbeTypes();
        Write("models/Box.json", R"({"name": "Box", "parts": [{"shape": "Cube", "size": [1, 2, 3]}]})");
        // References here use the id "target", while the edits in the tests use the object's name
        // "Target"; both must end at the same live object. The target stands last in the list, so
        // Loaded refers to an object further down the file.
        LoadSceneText(R"({"objects": [
          {"name": "Loaded", "transform": {"position": [1, 2, 3], "euler": [10, 90, 0], "scale": 2},
           "components": [{"type": "Probe",
            "flag": true, "count": -7, "speed": 2.5, "label": "hi", "mood": "Angry", "size2": [1, 2],
            "offset": [1, 2, 3], "tint": "#FF000080", "turn": [0, 90, 0], "other": "#target",
            "target": "#target", "peer": "#target/Probe", "model": "models/Box.json",
            "mask": ["Item/Core", "House/Block"], "numbers": [1, 2, 3],
            "stops": [{"point": [4, 0, 4], "wait": 1.5, "marker": "#target"}],
            "onHit": [{"object": "#target", "method": "Hit"}]}]},
          {"name": "Edited", "components": [{"type": "Probe"}]},
          {"name": "Target", "id": "target", "components": [{"type": "Probe"}]}
        ]})");
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list. A fatal failure in SetUp also keeps the test body from running with null
        // probes.
        ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
        loaded = Find<Probe>("Loaded");
        edited = Find<Probe>("Edited");
        ASSERT_TRUE(loaded && edited);
    }

    // Both lookups are dereferenced unchecked, so the name must be a registered field of Probe.
    static const FieldInfo& Field(const std::string& name) {
        return *TypeRegistry::Global().Find("Probe")->FindField(name);
    }

    Probe* loaded = nullptr;
    Probe* edited = nullptr;
};

TEST_F(FieldEditTest, AnEditedFieldHoldsWhatTheSameValueLoadedFromTheSceneHolds) {
    using Same = std::function<bool(const Probe&, const Probe&)>;
    struct Case {
        const char* field;
        Json edit;  // as typed in the inspector: live objects by name
        // Compares one field of two probes. The same predicate must say "different" for loaded
        // against defaults and "equal" for loaded against edited, so it cannot pass by ignoring
        // the field.
        Same same;
    };
    const Case cases[] = {
        {"flag", true, [](auto& a, auto& b) { return a.flag == b.flag; }},
        {"count", -7, [](auto& a, auto& b) { return a.count == b.count; }},
        {"speed", 2.5, [](auto& a, auto& b) { return a.speed == b.speed; }},
        {"label", "hi", [](auto& a, auto& b) { return a.label == b.label; }},
        {"mood", "Angry", [](auto& a, auto& b) { return a.mood == b.mood; }},
        {"size2", {1, 2}, [](auto& a, auto& b) { return a.size2 == b.size2; }},
        {"offset", {1, 2, 3}, [](auto& a, auto& b) { return a.offset == b.offset; }},
        {"tint", "#FF000080", [](auto& a, auto& b) { return a.tint == b.tint; }},
        {"turn", {0, 90, 0}, [](auto& a, auto& b) { return a.turn == b.turn; }},
        {"other", "#Target", [](auto& a, auto& b) { return a.other.Get() == b.other.Get(); }},
        {"target", "#Target", [](auto& a, auto& b) { return a.target.Get() == b.target.Get(); }},
        {"peer", "#Target/Probe", [](auto& a, auto& b) { return a.peer.Get() == b.peer.Get(); }},
        {"model", "models/Box.json", [](auto& a, auto& b) { return a.model == b.model; }},
        {"mask", {"Item/Core", "House/Block"}, [](auto& a, auto& b) { return a.mask.value == b.mask.value; }},
        {"numbers", {1, 2, 3}, [](auto& a, auto& b) { return a.numbers == b.numbers; }},
        {"stops", Json::array({{{"point", {4, 0, 4}}, {"wait", 1.5}, {"marker", "#Target"}}}),
         [](auto& a, auto& b) {
             // The size checks come first so that element 0 is read only when both lists have it.
             // Against the defaults they also give a plain false instead of an out-of-range read.
             return a.stops.size() == 1 && b.stops.size() == 1 && a.stops[0].point == b.stops[0].point &&
                    a.stops[0].wait == b.stops[0].wait && a.stops[0].marker.Get() == b.stops[0].marker.Get();
         }},
        {"onHit", Json::array({{{"object", "#Target"}, {"method", "Hit"}}}),
         [](auto& a, auto& b) {
             const auto &x = a.onHit.bindings, &y = b.onHit.bindings;
             return x.size() == 1 && y.size() == 1 && x[0].object.Get() == y[0].object.Get() &&
                    x[0].method == y[0].method;
         }},
    };
    // Stands for a field nobody wrote. If a loaded value equalled the default, a write that did
    // nothing would pass unnoticed.
    Probe defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_FALSE(c.same(*loaded, defaults)) << "the case must change the field";
        // Apply reports problems as a list of messages, so an empty result means the value was
        // accepted.
        EXPECT_TRUE(FieldEdit::Apply(*edited, Field(c.field), c.edit).empty());
        EXPECT_TRUE(c.same(*loaded, *edited));
        // What the panel shows, applied back unchanged, changes nothing.
        const FieldInfo& field = Field(c.field);
        // Fields without a write function skip the round trip and are checked by the typed edit
        // alone.
        if (field.write) {
            EXPECT_TRUE(FieldEdit::Apply(*edited, field, FieldEdit::Read(*loaded, field)).empty());
            EXPECT_TRUE(c.same(*loaded, *edited));
        }
    }
    // Calls through the edited binding rather than comparing it, which proves that it reaches the
    // live component. A count of 1 also shows that the list holds a single binding, however often
    // the value was applied above.
    edited->onHit.Invoke();
    EXPECT_EQ(Find<Probe>("Target")->hits, 1);
}

TEST_F(FieldEditTest, TheTransformTakesASceneTransformValue) {
    Transform& from = loaded->transform();
    Transform& to = edited->transform();
    EXPECT_TRUE(FieldEdit::ApplyTransform(to, FieldEdit::ReadTransform(from)).empty());
    EXPECT_EQ(to.LocalPosition(), from.LocalPosition());
    // The rotation may pass through euler angles on its way, so it is compared by angle with a
    // tolerance, while position and scale must match exactly.
    EXPECT_NEAR(math::Angle(to.LocalRotation(), from.LocalRotation()), 0, 1e-3);
    EXPECT_EQ(to.LocalScale(), from.LocalScale());

    // A value may name just some of the keys, and a single number for the scale fills all three
    // axes: 3 becomes (3, 3, 3).
    EXPECT_TRUE(FieldEdit::ApplyTransform(to, {{"scale", 3}}).empty());
    EXPECT_EQ(to.LocalScale(), Vector3(3));
}

TEST_F(FieldEditTest, ARefusedValueKeepsTheFieldAndSaysWhatWasExpected) {
    struct Case {
        const char* field;
        Json edit;
        const char* error;
    };
    // Each message is matched as a substring. "#Nobody" fails because no object has that name,
    // whereas "#Loaded/Transform" names an existing object but a component of the wrong type.
    const Case cases[] = {
        {"count", "many", "count: expected a whole number, got the string \"many\""},
        {"mood", "Sleepy", "mood: expected one of Calm, Angry (or its number), got the string \"Sleepy\""},
        {"offset", {1, 2}, "offset: expected [x, y, z], got a list"},
        {"other", "#Nobody", "other: expected the name of a live object, none is named 'Nobody'"},
        {"peer", "#Loaded/Transform", "peer: expected a Probe on 'Loaded'"},
        {"model", "models/Missing.json", "model: missing asset 'models/Missing.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldInfo& field = Field(c.field);
        // Snapshot in the form the panel shows, compared again after the refused write to prove
        // the field kept its value.
        Json before = FieldEdit::Read(*loaded, field);
        FieldEdit::Errors errors = FieldEdit::Apply(*loaded, field, c.edit);
        // Must be fatal: the next check reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(FieldEdit::Read(*loaded, field), before);
    }
    // As in a scene file, a list of layers keeps the names it knows.
    FieldEdit::Errors errors = FieldEdit::Apply(*loaded, Field("mask"), {"Item/Core", "No/Such"});
    EXPECT_EQ(errors,
              FieldEdit::Errors{"mask[1]: expected a layer of the project, got the string \"No/Such\""});
    // Item/Core is layer 10, so the mask is 1 << 10 = 1024. The House/Block bit loaded from the
    // scene is gone: the known names replaced the old mask although the call reported an error.
    EXPECT_EQ(loaded->mask.value, 1u << 10);
    EXPECT_EQ(FieldEdit::ApplyTransform(loaded->transform(), {{"spin", 1}}),
              FieldEdit::Errors{"transform.spin: unknown key of a transform (keys: position, euler, scale)"});
}

TEST_F(FieldEditTest, EveryRegisteredFieldIsListedBasesFirstWithItsKind) {
    std::vector<std::string> names;
    for (const FieldInfo* field : FieldEdit::Fields(*TypeRegistry::Global().Find("DerivedProbe"))) {
        names.push_back(field->name);
    }
    // Guards front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "flag");
    EXPECT_EQ(names.back(), "extra");
    EXPECT_EQ(Field("mood").names, (std::vector<std::string>{"Calm", "Angry"}));
    EXPECT_EQ(Field("stops").kind, FieldKind::List);
    EXPECT_EQ(Field("stops").elementKind, FieldKind::Record);
    EXPECT_EQ(Field("peer").kind, FieldKind::Reference);
    // The component part is dropped when read: the scene says "#target/Probe" and the panel shows
    // just the object's name.
    EXPECT_EQ(FieldEdit::Read(*loaded, Field("peer")), "#Target");
}

TEST_F(FieldEditTest, APrimitiveMeshShowsByNameAndChangesByName) {
    auto* renderer = edited->gameObject().AddComponent<MeshRenderer>();
    const FieldInfo& mesh = *TypeRegistry::Global().Of(*renderer)->FindField("mesh");
    // A renderer without a mesh reads as JSON null, not as an empty name.
    EXPECT_EQ(FieldEdit::Read(*renderer, mesh), nullptr);
    EXPECT_TRUE(FieldEdit::Apply(*renderer, mesh, "Sphere").empty());
    EXPECT_EQ(renderer->mesh, Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(FieldEdit::Read(*renderer, mesh), "Sphere");
    // The mesh field is presented as a choice among names, so the same name works for reading and
    // for writing.
    EXPECT_EQ(mesh.kind, FieldKind::Enum);
    EXPECT_EQ(mesh.names.front(), "Cube");
}

}  // namespace
