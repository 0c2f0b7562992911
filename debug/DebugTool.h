#pragma once

#include "framework/ComponentX.h"
#include "platform/core/TypeRegistry.h"

// Settings for a developer overlay; nothing reads them yet.
class DebugTool : public ComponentX {
public:
    // The look of the overlay's text; empty until an overlay gives it fields.
    struct TextStyle {};

    bool show = true;
    TextStyle _style;
    int fastMode = 3;
    float slowMode = 0.1f;

    static void Describe(hh::TypeBuilder<DebugTool>& type);
};
