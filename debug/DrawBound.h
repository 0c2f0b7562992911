#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

// Outlines its object's renderer bounds in the debug-drawing pass, always or only while selected.
class DrawBound : public hh::Behaviour {
public:
    bool debug = true;
    bool debugOnSelected = false;
    hh::Color color = hh::Color::Red();

    static void Describe(hh::TypeBuilder<DrawBound>& type);

    // Draws when `debug` is set and `debugOnSelected` is not.
    void OnDrawGizmos() override;
    // Draws when both `debug` and `debugOnSelected` are set.
    void OnDrawGizmosSelected() override;

private:
    void Draw();
};
