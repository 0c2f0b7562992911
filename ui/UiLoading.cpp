#include "ui/UiLoading.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace {

constexpr float StepAllowance = 1e-5f;

}  // namespace

void UiLoading::Update() {
    hh::Image& fill = loadingFillImg.Require();
    float step = hh::Time::unscaledDeltaTime;
    float remaining = targetLoadingFillAmount - fill.fillAmount;
    // The allowance absorbs the rounding of summed frame steps, so a full bar lands in one second.
    if (std::abs(remaining) <= step + StepAllowance) {
        fill.fillAmount = targetLoadingFillAmount;
        return;
    }
    fill.fillAmount += std::copysign(step, remaining);
}

void UiLoading::OnLoading(float currentProgression) {
    targetLoadingFillAmount = currentProgression;
}

void UiLoading::Describe(hh::TypeBuilder<UiLoading>& type) {
    type.Field("loadingFillImg", &UiLoading::loadingFillImg)
        .Field("targetLoadingFillAmount", &UiLoading::targetLoadingFillAmount);
}
