/*
 * Keeps one list of tags, built-ins first, created on first use and shared by every call here.
 */
#include "platform/physics/Tags.h"

#include <algorithm>

namespace hh {

namespace {

std::vector<std::string> BuiltIn() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

std::vector<std::string>& List() {
    static std::vector<std::string> tags = BuiltIn();
    return tags;
}

}  // namespace

// Refers to the live list, so a later Add or Reset can invalidate iterators into it.
const std::vector<std::string>& Tags::All() {
    return List();
}

bool Tags::IsDefined(std::string_view tag) {
    return std::ranges::find(List(), tag) != List().end();
}

void Tags::Add(std::string tag) {
    if (!tag.empty() && !IsDefined(tag)) List().push_back(std::move(tag));
}

void Tags::Reset() {
    List() = BuiltIn();
}

}  // namespace hh
