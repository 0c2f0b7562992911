#pragma once

#include <memory>
#include <vector>

#include "platform/core/Scene.h"

// Loads the project settings and returns their build list: 0 boot, 1 level selector, 2 the game scene.
std::vector<std::shared_ptr<hh::SceneSource>> BuildList();
