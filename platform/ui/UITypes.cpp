/*
 * Adds the UI component types to a type registry, each under a fixed name.
 */
#include "platform/ui/UITypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace hh {

// The names are plain strings, so renaming a class does not rename its entry. LayoutGroup goes in
// before VerticalLayoutGroup, which gives it as its base in Describe.
void RegisterUITypes(TypeRegistry& registry) {
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<Graphic>("Graphic");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<LayoutGroup>("LayoutGroup");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Add<GridLayoutGroup>("GridLayoutGroup");
    registry.Add<Joystick>("Joystick");
}

}  // namespace hh
