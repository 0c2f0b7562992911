#pragma once

namespace hh {

// Size of the drawing surface in pixels; the host keeps it current.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160;
};

}  // namespace hh
