#pragma once

#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace hh {

// One colour of a gradient at `time` (0 to 1 along it).
struct GradientColorKey {
    Color color = Color::White();
    float time = 0;

    static void Describe(RecordBuilder<GradientColorKey>& record) {
        record.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
    }
};

// Colours along 0..1, blended linearly between keys (alpha included); before the first key and
// after the last their colours hold. Without keys it is white. In content:
// {"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": "#FFFF0080", "time": 1}]}.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;

    Color Evaluate(float time) const;

    static void Describe(RecordBuilder<Gradient>& record) { record.Field("colorKeys", &Gradient::colorKeys); }
};

}  // namespace hh
