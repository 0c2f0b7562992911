#pragma once

#include <string>

namespace hh {

// Screenshots of the running game.
class ScreenCapture {
public:
    // Writes the next rendered frame to a PNG at `path`, at `superSize` times the screen size.
    // Without a graphics context it logs one warning line instead.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
};

}  // namespace hh
