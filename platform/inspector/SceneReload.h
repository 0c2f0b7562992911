#pragma once

#include <string>
#include <vector>

namespace hh {

class Engine;

// Reloads the active scene from its content file, between frames. The file and every prefab it
// places (levels, furniture; models and materials too) are read anew and checked first: one that
// cannot be read, is not JSON or is not a scene leaves the running scene as it is. A scene that
// loads starts afresh; what lives outside it (the persistent objects, the saved progress that
// picks the level) stays, so the same level comes back.
class SceneReload {
public:
    struct Report {
        bool reloaded = false;
        std::string line;                 // the one line that says what happened
        std::vector<std::string> errors;  // the loader's error lines (file: JSON path: expected)
    };

    static Report Run(Engine& engine);
};

}  // namespace hh
