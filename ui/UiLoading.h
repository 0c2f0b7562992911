#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Image;
}

// A fill bar that glides toward the progress it is given, at most one full bar per second.
class UiLoading : public hh::Behaviour {
public:
    hh::Ref<hh::Image> loadingFillImg;
    float targetLoadingFillAmount = 0;

    // Moves the fill toward the target by the frame's real time.
    void Update() override;

    // Sets the fill target, 0 to 1.
    void OnLoading(float currentProgression);

    static void Describe(hh::TypeBuilder<UiLoading>& type);
};
