/*
 * Reads the project settings file and makes the result current. Load fills a fresh settings object
 * through the Read functions and then calls Apply, which publishes it to the layer names, the
 * fixed time step and the listeners. A bad entry costs one error line and is skipped while the
 * rest still loads. Layer names are read before everything else because other settings are stored
 * as layer numbers and bit masks derived from them.
 */
#include "platform/content/ProjectSettings.h"

#include <algorithm>

#include "platform/content/Content.h"
#include "platform/content/PlainReader.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"

namespace hh {

namespace {

void ReadLayers(ProjectSettings& settings, const Json& value, PlainReader& reader) {
    if (!value.is_object()) {
        reader.Error("layers", "expected an object of layer names and numbers, got " + DescribeJson(value));
        return;
    }
    // Once the value is an object, the names it replaces are cleared; an earlier failure leaves
    // them alone.
    settings.layers = {};
    for (const auto& [name, number] : value.items()) {
        std::string path = "layers." + name;
        int layer = -1;
        // The range is tested on the full 64-bit value before narrowing, since 4294967296 would
        // turn into layer 0 as an int. Negative and fractional numbers are not unsigned and keep
        // the -1.
        if (number.is_number_unsigned() && number.get<uint64_t>() < uint64_t(LayerMask::LayerCount))
            layer = number.get<int>();
        // An empty name is refused because an empty entry marks a free layer.
        if (layer < 0 || name.empty()) {
            reader.Error(path, "expected a layer number from 0 to 31, got " + DescribeJson(number));
            continue;
        }
        // The first name read keeps the number. Keys come in sorted order, not file order, so with
        // "Ground" and "Floor" both on 8, "Floor" wins and "Ground" is reported.
        if (!settings.layers[layer].empty()) {
            reader.Error(
                path, fmt::format("expected a free layer number, {} is '{}'", layer, settings.layers[layer]));
            continue;
        }
        settings.layers[layer] = name;
    }
    // Layer 0 has a name after any readable layers object, even an empty one.
    if (settings.layers[0].empty()) settings.layers[0] = "Default";
}

// Gives the number of a layer name, or -1 for a value that is no string or names no layer.
int LayerOf(const ProjectSettings& settings, const Json& name) {
    if (!name.is_string()) return -1;
    auto found = std::find(settings.layers.begin(), settings.layers.end(), name.get<std::string>());
    // Without the empty check, an empty string would match the first unused layer.
    return found == settings.layers.end() || name.get<std::string>().empty()
               ? -1
               : static_cast<int>(found - settings.layers.begin());
}

void ReadWalkableLayers(ProjectSettings& settings, const Json& value, PlainReader& reader,
                        const std::string& path) {
    if (!value.is_array()) {
        reader.Error(path, "expected a list of layer names, got " + DescribeJson(value));
        return;
    }
    // The mask is rebuilt from zero, so the list replaces the previous layers and an empty list
    // leaves none walkable. Unknown names are reported and left out.
    uint32_t mask = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        int layer = LayerOf(settings, value[i]);
        if (layer < 0) {
            reader.Error(fmt::format("{}[{}]", path, i),
                         "expected a layer name of the project, got " + DescribeJson(value[i]));
            continue;
        }
        // One bit per layer: layers 3 and 5 give 8 + 32 = 40.
        mask |= 1u << layer;
    }
    settings.navigation.walkableLayers = mask;
}

// {"ignore": [["Item/Hold", "Player"], ...]}: the pairs of layers that never collide.
void ReadCollisionMatrix(ProjectSettings& settings, const Json& value, PlainReader& reader) {
    // The key must be known to exist before it is indexed, as a const JSON object may not be
    // indexed with a missing key. The size test refuses extra keys.
    if (!value.is_object() || !value.contains("ignore") || !value["ignore"].is_array() || value.size() != 1) {
        reader.Error("collisionMatrix",
                     "expected {\"ignore\": [[layer, layer], ...]}, got " + DescribeJson(value));
        return;
    }
    const Json& pairs = value["ignore"];
    for (size_t i = 0; i < pairs.size(); ++i) {
        std::string path = fmt::format("collisionMatrix.ignore[{}]", i);
        const Json& pair = pairs[i];
        // Anything but a list of two gives -1 for both layers, so the wrong shape and an unknown
        // name share one error.
        int a = pair.is_array() && pair.size() == 2 ? LayerOf(settings, pair[0]) : -1;
        int b = pair.is_array() && pair.size() == 2 ? LayerOf(settings, pair[1]) : -1;
        if (a < 0 || b < 0) {
            reader.Error(path, "expected two layer names of the project, got " + DescribeJson(pair));
            continue;
        }
        // Both rows are cleared because LayersCollide looks at just one. For layers 3 and 8, bit 8
        // of row 3 and bit 3 of row 8 go to zero; naming a layer twice stops it from colliding
        // with itself.
        settings.collisionMatrix[a] &= ~(1u << b);
        settings.collisionMatrix[b] &= ~(1u << a);
    }
}

// A number of at least `least`; otherwise one error line and the default stays.
void ReadAtLeast(std::optional<float>& out, float least, const Json& value, PlainReader& reader,
                 const std::string& path) {
    // The type test comes first because get<float> throws on a value that is not a number. The
    // limit itself is accepted.
    if (!detail::IsFloat(value) || value.get<float>() < least) {
        reader.Error(path,
                     fmt::format("expected a number of at least {}, got {}", least, DescribeJson(value)));
        return;
    }
    out = value.get<float>();
}

// {"walkableLayers": [names], "cellSize", "agentRadius", "agentHeight", "sampleDistance"}.
void ReadNavigation(ProjectSettings& settings, const Json& value, PlainReader& reader) {
    if (!value.is_object()) {
        reader.Error("navigation", "expected an object of navigation settings, got " + DescribeJson(value));
        return;
    }
    ProjectSettings::Navigation& grid = settings.navigation;
    for (const auto& [key, item] : value.items()) {
        std::string path = "navigation." + key;
        if (key == "walkableLayers") {
            // This one takes the whole settings object, since it has to look up layer names.
            ReadWalkableLayers(settings, item, reader, path);
        } else if (key == "cellSize") {
            ReadAtLeast(grid.cellSize, 0.01f, item, reader, path);
        } else if (key == "agentRadius") {
            ReadAtLeast(grid.agentRadius, 0, item, reader, path);
        } else if (key == "agentHeight") {
            ReadAtLeast(grid.agentHeight, 0.01f, item, reader, path);
        } else if (key == "sampleDistance") {
            ReadAtLeast(grid.sampleDistance, 0, item, reader, path);
        } else {
            reader.Error(path,
                         "unknown navigation setting (walkableLayers, cellSize, agentRadius, agentHeight, "
                         "sampleDistance)");
        }
    }
}

// The walkable layers of the navigation settings depend on this order too. Sorted keys would put
// "collisionMatrix" ahead of "layers", so the loop alone would look up names that are not there
// yet.
void ReadSettings(ProjectSettings& settings, const Json& document, PlainReader& reader) {
    // Layers first: the collision matrix names them.
    if (document.contains("layers")) ReadLayers(settings, document["layers"], reader);
    for (const auto& [key, value] : document.items()) {
        // Already handled above; without this skip it would be reported as an unknown setting.
        if (key == "layers") continue;
        if (key == "tags") {
            FieldCodec<std::vector<std::string>>::Read(settings.tags, value, reader, key);
        } else if (key == "collisionMatrix") {
            ReadCollisionMatrix(settings, value, reader);
        } else if (key == "buildList") {
            FieldCodec<std::vector<std::string>>::Read(settings.buildList, value, reader, key);
        } else if (key == "fixedTimeStep") {
            // Reading into a copy keeps an out-of-range step away from the settings. As the copy
            // starts from the present step, a value the codec leaves unread passes the range test
            // and adds no second error.
            float step = settings.fixedTimeStep;
            FieldCodec<float>::Read(step, value, reader, key);
            if (step >= ProjectSettings::minFixedTimeStep && step <= ProjectSettings::maxFixedTimeStep) {
                settings.fixedTimeStep = step;
            } else {
                reader.Error(key, fmt::format("expected a time step from {} to {} seconds, got {}",
                                              ProjectSettings::minFixedTimeStep,
                                              ProjectSettings::maxFixedTimeStep, DescribeJson(value)));
            }
        } else if (key == "defaultEase") {
            // The ease is kept by name, and only once EaseFromName recognises it.
            if (value.is_string() && EaseFromName(value.get<std::string>())) {
                settings.defaultEase = value.get<std::string>();
            } else {
                reader.Error(key, "expected the name of an ease (\"OutQuad\", \"Linear\", ...), got " +
                                      DescribeJson(value));
            }
        } else if (key == "navigation") {
            ReadNavigation(settings, value, reader);
        } else {
            reader.Error(
                key,
                "unknown setting (settings: layers, tags, collisionMatrix, buildList, fixedTimeStep, "
                "defaultEase, navigation)");
        }
    }
}

}  // namespace

// One row per layer with one bit per other layer, all set, so pairs collide until they are
// cleared.
std::array<uint32_t, LayerMask::LayerCount> ProjectSettings::AllCollide() {
    std::array<uint32_t, LayerMask::LayerCount> matrix;
    matrix.fill(0xffffffffu);
    return matrix;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    // Numbers outside the table collide with nothing; the test also keeps the index and the shift
    // below within bounds.
    if (a < 0 || b < 0 || a >= LayerMask::LayerCount || b >= LayerMask::LayerCount) return false;
    // For layers 3 and 8 this reads bit 8 of row 3.
    return (collisionMatrix[a] >> b) & 1u;
}

bool ProjectSettings::HasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Created with default values on first use, so it can be asked before any file is loaded.
ProjectSettings& ProjectSettings::Current() {
    static ProjectSettings settings;
    return settings;
}

// Returns false only when the file cannot be read, is not valid JSON or is not an object, and then
// the current settings stay untouched. Errors in single settings still give true.
bool ProjectSettings::Load(const std::string& contentPath) {
    std::string text, why;
    std::optional<Json> document;
    if (Content::ReadText(contentPath, text, why)) document = Content::ParseJson(text, why);
    if (document && !document->is_object()) why = "expected an object of settings";
    if (!document || !document->is_object()) {
        Content::ReportError(contentPath, "", why);
        return false;
    }
    // Starting from a new object means a setting missing from the file gets its default, not the
    // value of an earlier load.
    ProjectSettings settings;
    PlainReader reader(contentPath);
    ReadSettings(settings, *document, reader);
    settings.Apply();
    return true;
}

void ProjectSettings::Apply() const {
    Current() = *this;
    // Unnamed layers are passed on too, so names from earlier settings do not linger.
    for (int layer = 0; layer < LayerMask::LayerCount; ++layer) LayerMask::SetLayerName(layer, layers[layer]);
    Time::fixedDeltaTime = fixedTimeStep;
    // Raised last, so listeners find the layer names and time step already updated. They receive
    // the lasting current object, not the one being applied, which in Load is a local.
    Applied().Invoke(Current());
}

// The event is created on first use, so code can subscribe during static initialisation.
Event<const ProjectSettings&>& ProjectSettings::Applied() {
    static Event<const ProjectSettings&> applied;
    return applied;
}

}  // namespace hh
