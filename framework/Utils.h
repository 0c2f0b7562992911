#pragma once

#include "framework/Singleton.h"
#include "platform/core/Math.h"

class Utils : public TarvuUtility::Singleton<Utils> {
public:
    // A point drawn uniformly in the box, x then y then z, each end included.
    hh::Vector3 RandomPointInBounds(const hh::Bounds& bounds) const;
    // Hands the object back after `sec` seconds (there is no pool: it is destroyed then).
    static void DestroyAfter(hh::GameObject* object, float sec);
    // Escape (the phone's back key) or Backspace went down in this frame.
    static bool BackKeyDown();
};
