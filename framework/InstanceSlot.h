#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The registration step shared by singletons, service roots and trackers: the first instance
// serves; a later one destroys its own scene object (at the end of the frame) and reports false.
template <class T>
bool RegisterInstance(hh::Ref<T>& slot, T& self) {
    if (slot && slot.Get() != &self) {
        hh::Destroy(&self.gameObject());
        return false;
    }
    slot = &self;
    return true;
}
