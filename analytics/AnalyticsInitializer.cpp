#include "analytics/AnalyticsInitializer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"

namespace {

// The older initializer goes, and its object with it when the object kept nothing else across
// loads: otherwise every visit to a scene with an initializer leaves one more empty object behind.
void Retire(AnalyticsInitializer& older) {
    hh::GameObject& object = older.gameObject();
    const bool alone = object.Components().size() == 2 && object.ChildCount() == 0;  // itself, Transform
    if (alone) {
        hh::Destroy(&object);
    } else {
        hh::Destroy(&older);
    }
}

}  // namespace

void AnalyticsInitializer::Awake() {
    if (instance && instance.Get() != this) Retire(*instance);
    instance = this;
    hh::DontDestroyOnLoad(&gameObject());
    hh::Sdk::Analytics().Initialize();
}
