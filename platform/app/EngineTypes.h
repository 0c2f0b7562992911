#pragma once

namespace hh {

// Registers the component types of every engine folder.
void RegisterEngineTypes();

}  // namespace hh
