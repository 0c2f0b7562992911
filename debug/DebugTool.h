#pragma once

#include "framework/ComponentX.h"
#include "platform/core/TypeRegistry.h"

// Lets a scene open the inspector: `show` follows the overlay both ways, so setting it opens or
// closes the overlay and F1 shows in it.
class DebugTool : public ComponentX {
public:
    // The look of the overlay's text; empty until an overlay gives it fields.
    struct TextStyle {};

    bool show = true;
    TextStyle _style;
    int fastMode = 3;
    float slowMode = 0.1f;

    static void Describe(hh::TypeBuilder<DebugTool>& type);

    // Opens or closes the inspector as `show` says.
    void OnEnable() override;
    // A changed `show` moves the overlay; otherwise `show` takes the overlay's state.
    void Update() override;

private:
    bool applied = false;
};
