#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class MeshRenderer;
}

// Fades the house's walls out while the character is inside, so the rooms show.
class ControlWallsVisibilty : public TarvuUtility::Singleton<ControlWallsVisibilty> {
public:
    std::vector<hh::Ref<hh::MeshRenderer>> walls;

    static void Describe(hh::TypeBuilder<ControlWallsVisibilty>& type);

    void FadeOutWalls();
    void FadeInWalls();

private:
    void FadeWalls(float alpha);
};
