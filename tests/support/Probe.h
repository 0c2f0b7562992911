/*
 * Supplies component types whose fields and method are registered by name, so that tests can set
 * them from content and check the result. Describe lists what the registry exposes, while the
 * plain counters in Probe record what happened at run time. RegisterProbeTypes has to run before
 * content that names these types is built.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Model.h"

namespace hh::test {

// The values have a gap, so a name's position in the list below (1 for Angry) is not its value
// (3).
enum class Mood { Calm = 0, Angry = 3 };

}  // namespace hh::test

// Specialised outside hh::test, because a specialisation must stand in a namespace that encloses
// the template's own.
template <>
struct hh::EnumNames<hh::test::Mood> {
    static constexpr std::pair<const char*, hh::test::Mood> values[] = {{"Calm", hh::test::Mood::Calm},
                                                                        {"Angry", hh::test::Mood::Angry}};
};

namespace hh::test {

// A nested record with a reference inside, as patrol stops or item records are.
struct Stop {
    Vector3 point{0};
    float wait = 0;
    Ref<Transform> marker;

    // The strings are the keys content uses, so renaming one breaks content that sets it even
    // though the code still compiles.
    static void Describe(RecordBuilder<Stop>& type) {
        type.Field("point", &Stop::point).Field("wait", &Stop::wait).Field("marker", &Stop::marker);
    }
};

// A component with a field of every kind content can set.
class Probe : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Vector2 size2{0};
    Vector3 offset{0};
    Color tint = Color::White();
    Quaternion turn{1, 0, 0, 0};
    Ref<GameObject> other;
    Ref<Transform> target;
    Ref<Probe> peer;
    std::shared_ptr<const Model> model;
    LayerMask mask;
    std::vector<int> numbers;
    std::vector<Stop> stops;
    BindableEvent onHit;

    // This counter and the two below are left out of Describe, so content can't set them and they
    // show only what ran.
    int hits = 0;
    int awakes = 0;
    bool peerSetAtAwake = false;

    void Awake() override {
        ++awakes;
        // Records whether the reference was already filled in when Awake ran; one assigned later
        // leaves this false.
        peerSetAtAwake = static_cast<bool>(peer);
    }
    void Hit() { ++hits; }

    static void Describe(TypeBuilder<Probe>& type) {
        // A new field needs an entry here to be settable from content. Hit is registered as a
        // method, so it can be found by name, and each call adds one to hits.
        type.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("mood", &Probe::mood)
            .Field("size2", &Probe::size2)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("turn", &Probe::turn)
            .Field("other", &Probe::other)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("model", &Probe::model)
            .Field("mask", &Probe::mask)
            .Field("numbers", &Probe::numbers)
            .Field("stops", &Probe::stops)
            .Field("onHit", &Probe::onHit)
            .Method("Hit", &Probe::Hit);
    }
};

// Inherits Probe's fields and methods through the registry.
class DerivedProbe : public Probe {
public:
    float extra = 0;

    static void Describe(TypeBuilder<DerivedProbe>& type) {
        type.Base<Probe>().Field("extra", &DerivedProbe::extra);
    }
};

inline void RegisterProbeTypes() {
    // The base type is added before the type that builds on it.
    TypeRegistry::Global().Add<Probe>("Probe");
    TypeRegistry::Global().Add<DerivedProbe>("DerivedProbe");
}

}  // namespace hh::test
