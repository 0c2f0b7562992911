/*
 * Keeps `show` and the overlay's open state equal, with `applied` holding the value they last
 * agreed on.
 */
#include "debug/DebugTool.h"

#include "platform/core/Engine.h"
#include "platform/inspector/Inspector.h"

namespace {

hh::Inspector* RunningInspector() {
    return hh::Engine::Get().GetSystem<hh::Inspector>();
}

}  // namespace

void DebugTool::Describe(hh::TypeBuilder<DebugTool>& type) {
    type.Base<ComponentX>()
        .Field("show", &DebugTool::show)
        .Field("fastMode", &DebugTool::fastMode)
        .Field("slowMode", &DebugTool::slowMode);
}

void DebugTool::OnEnable() {
    if (hh::Inspector* inspector = RunningInspector()) inspector->SetOpen(show);
    applied = show;
}

void DebugTool::Update() {
    hh::Inspector* inspector = RunningInspector();
    if (!inspector) return;
    // With `applied` true, a `show` of false must have been set from outside, so it closes the
    // overlay; if both are true, F1 may have closed it, and `show` follows.
    if (show != applied) {
        inspector->SetOpen(show);
    } else {
        show = inspector->IsOpen();
    }
    applied = show;
}
