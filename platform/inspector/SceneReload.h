#pragma once

#include <string>
#include <vector>

namespace hh {

class Engine;

// Reloads the active scene from its content file, between frames. The file is read and checked
// first: one that cannot be read, is not JSON or has no "objects" leaves the running scene as it
// is. A scene that loads starts afresh; what lives outside it (the persistent objects, the saved
// progress that picks the level) stays, so the same level comes back.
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
