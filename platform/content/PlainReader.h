#pragma once

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace hh {

// Reads values of a file that holds neither references nor assets (models, project settings);
// each bad value is one error line naming the file and the JSON path.
class PlainReader : public FieldReader {
public:
    explicit PlainReader(std::string file) : file(std::move(file)) {}

    void Error(const std::string& path, std::string_view message) override;
    std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& contentPath,
                                           const std::string& path) override;
    void Reference(const std::string& path, const std::string& text,
                   std::function<std::string(GameObject&, Component*)> assign) override;

    int ErrorCount() const { return errors; }

private:
    std::string file;
    int errors = 0;
};

inline std::array<float, 1> Components(float value) {
    return {value};
}
inline std::array<float, 3> Components(const Vector3& value) {
    return {value.x, value.y, value.z};
}
inline std::array<float, 4> Components(const Color& value) {
    return {value.r, value.g, value.b, value.a};
}

// Keeps `value` when every component lies from `min` to `max`; otherwise one error line at
// `path` and `fallback`. Content is outside data: a size of 1e38 or a gain of 1e30 dB passes a
// float but breaks whatever uses it.
template <class T>
void KeepWithin(T& value, const T& fallback, float min, float max, FieldReader& reader,
                const std::string& path) {
    auto parts = Components(value);
    if (std::all_of(parts.begin(), parts.end(), [&](float part) { return part >= min && part <= max; }))
        return;
    reader.Error(
        path, fmt::format("expected {} from {} to {}", parts.size() == 1 ? "a number" : "values", min, max));
    value = fallback;
}

}  // namespace hh
