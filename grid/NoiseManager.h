#pragma once

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Image;
}

// The noise meter: it rises while wall openings make noise, by `perNoiseValue` a second for each,
// and always falls by `defaultIncrement` a second.
class NoiseManager : public TarvuUtility::Singleton<NoiseManager> {
public:
    float defaultNoiseDepression = 0;
    int currentNoisesCount = 0;
    float noiseAdjust = 0;
    float noiseCurrent = 0;
    hh::Ref<hh::Image> noiseBarImage;
    float perNoiseValue = 10;
    float defaultIncrement = 5;

    static void Describe(hh::TypeBuilder<NoiseManager>& type);

    void Update() override;

    // Counts one noise source in (true) or out.
    void RestrictNoises(bool active);
};
