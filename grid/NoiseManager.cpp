/*
 * Moves a noise level between 0 and 1 at a rate set by the number of counted sources, and shows it
 * as the bar's fill.
 */
#include "grid/NoiseManager.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void NoiseManager::Describe(hh::TypeBuilder<NoiseManager>& type) {
    type.Field("noiseBarImage", &NoiseManager::noiseBarImage)
        .Field("perNoiseValue", &NoiseManager::perNoiseValue)
        .Field("defaultIncrement", &NoiseManager::defaultIncrement);
}

void NoiseManager::Update() {
    // With 10 per source and 5 taken off, no source gives -5 a second, one +5, two +15.
    noiseAdjust =
        (perNoiseValue * static_cast<float>(currentNoisesCount) - defaultIncrement) * hh::Time::deltaTime;
    noiseCurrent = hh::math::Clamp01(noiseCurrent + noiseAdjust);
    noiseBarImage->fillAmount = noiseCurrent;
}

void NoiseManager::RestrictNoises(bool active) {
    currentNoisesCount += active ? 1 : -1;
}
