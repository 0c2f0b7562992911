#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The project's tag list: the engine's built-in tags plus those the project settings add.
class Tags {
public:
    static const std::vector<std::string>& All();
    static bool IsDefined(std::string_view tag);
    // Adds a tag once; adding a known tag does nothing.
    static void Add(std::string tag);
    // Back to the built-in tags: Untagged, Respawn, Finish, EditorOnly, MainCamera, Player,
    // GameController.
    static void Reset();
};

}  // namespace hh
