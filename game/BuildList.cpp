/*
 * Loads the project settings before reading Current, which the list is made from.
 */
#include "game/BuildList.h"

#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"

std::vector<std::shared_ptr<hh::SceneSource>> BuildList() {
    hh::ProjectSettings::Load();
    return hh::MakeBuildList(hh::ProjectSettings::Current());
}
