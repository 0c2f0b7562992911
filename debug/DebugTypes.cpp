/*
 * Enters the debug behaviours in the type registry, each under a text name of its own. The order
 * of the calls carries no dependency between the types.
 */
#include "debug/DebugTypes.h"

#include "debug/ClickHandler.h"
#include "debug/CollisionHandler.h"
#include "debug/DebugTool.h"
#include "debug/DrawBound.h"
#include "debug/HierarchyHighlighter.h"
#include "debug/KeyHandler.h"
#include "debug/LookCamera.h"
#include "debug/NoRenderer.h"
#include "debug/ParentNULL.h"
#include "debug/Rotater.h"
#include "debug/Screenshot.h"
#include "debug/SphereChecker.h"
#include "debug/UIState.h"
#include "debug/UpdateSiblingIndex.h"
#include "debug/VfxManager.h"
#include "platform/core/TypeRegistry.h"

// The names are plain text, separate from the C++ identifiers: renaming a class leaves its entry
// under the old name, and changing the text changes the name the type is registered by.
void RegisterDebugTypes(hh::TypeRegistry& registry) {
    registry.Add<DrawBound>("DrawBound");
    registry.Add<SphereChecker>("SphereChecker");
    registry.Add<DebugTool>("DebugTool");
    registry.Add<CollisionHandler>("CollisionHandler");
    registry.Add<ClickHandler>("ClickHandler");
    registry.Add<KeyHandler>("KeyHandler");
    registry.Add<Rotater>("Rotater");
    registry.Add<UpdateSiblingIndex>("UpdateSiblingIndex");
    registry.Add<ParentNULL>("ParentNULL");
    registry.Add<NoRenderer>("NoRenderer");
    registry.Add<LookCamera>("LookCamera");
    registry.Add<Screenshot>("Screenshot");
    // Its namespace sets it apart from the effects service's VfxManager.
    registry.Add<Scripts_Vfx::VfxManager>("Scripts_Vfx.VfxManager");
    // Entered under its bare name, without its C++ namespace, unlike the VfxManager above.
    registry.Add<Scripts::Utility::HierarchyHighlighter>("HierarchyHighlighter");
    registry.Add<UIState>("UIState");
}
