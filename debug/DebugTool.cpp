#include "debug/DebugTool.h"

void DebugTool::Describe(hh::TypeBuilder<DebugTool>& type) {
    type.Base<ComponentX>()
        .Field("show", &DebugTool::show)
        .Field("fastMode", &DebugTool::fastMode)
        .Field("slowMode", &DebugTool::slowMode);
}
