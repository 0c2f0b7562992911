/*
 * Captures the screen to a newly named PNG when the key goes down. Capture must set `fileName`
 * before it calls Target, which builds the full path from it.
 */
#include "debug/Screenshot.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"

void Screenshot::Describe(hh::TypeBuilder<Screenshot>& type) {
    type.Field("path", &Screenshot::path)
        .Field("fileName", &Screenshot::fileName)
        .Field("size", &Screenshot::size);
}

void Screenshot::Update() {
    if (hh::Input::GetKeyDown(hh::KeyCode::L)) Capture();
}

void Screenshot::Capture() {
    std::filesystem::path target;
    // A fresh identifier never names an existing file, even in a run with a repeated seed.
    do {
        fileName = "screenshot " + hh::Random::NewGuid().ToString() + ".png";
        target = Target();
    } while (std::filesystem::exists(target));
    if (!target.parent_path().empty()) {
        // With an error code, a folder that cannot be made raises no filesystem exception, and the
        // capture is still requested.
        std::error_code failed;
        std::filesystem::create_directories(target.parent_path(), failed);
    }
    // A size of zero or less counts as 1.
    hh::ScreenCapture::CaptureScreenshot(target.string(), std::max(size, 1));
}

std::filesystem::path Screenshot::Target() const {
    std::filesystem::path dataFolder(hh::Application::persistentDataPath);
    // The texts are simply joined: "shots/" names a folder, while "shots" becomes the start of the
    // file name.
    std::filesystem::path relative(path + fileName);
    // A rooted path can replace the data folder in the join below, and ".." can climb out of it.
    // Whole parts are compared, so a folder called "a..b" is accepted.
    bool escapes =
        relative.is_absolute() || relative.has_root_path() ||
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (!escapes) return dataFolder / relative;
    hh::Debug::LogError(
        "Screenshot on '{}': the path '{}' leads out of the data folder; writing there instead",
        gameObject().name, path);
    return dataFolder / fileName;
}
