#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// The debug key L writes "screenshot <identifier>.png" to the data folder, at `size` times the
// screen resolution. `path` is a prefix inside the data folder ("shots/" for a subfolder).
class Screenshot : public hh::Behaviour {
public:
    std::string path;
    std::string fileName;  // the last screenshot's name
    int size = 1;

    static void Describe(hh::TypeBuilder<Screenshot>& type);

    void Update() override;

    // Names a new screenshot and asks the renderer for it.
    void Capture();

private:
    // The file for `fileName` inside the data folder; `path` is dropped (one error line) when it
    // would lead out of it.
    std::filesystem::path Target() const;
};
