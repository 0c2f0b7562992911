#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Text;
}

// A bubble of one line of advice over the play; what it says is decided elsewhere.
class UiHint : public hh::Behaviour {
public:
    hh::Ref<hh::Text> label;

    // Shows `text`; a new text pops in, the one already shown stays as it is.
    void Show(const std::string& text);
    void Hide();

    static void Describe(hh::TypeBuilder<UiHint>& type);
};
