#pragma once

#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hh {

// What a value's widget needs to know besides the value.
struct WidgetKind {
    FieldKind kind = FieldKind::Other;
    FieldKind elementKind = FieldKind::Other;
    const std::vector<std::string>* names = nullptr;  // of an enum
};

// Draws the widget for one value as content holds it and edits it in place; true when the user
// changed it this frame (the caller then applies it through FieldEdit).
class FieldWidgets {
public:
    static bool Edit(const char* label, const WidgetKind& kind, Json& value);

private:
    static bool EditByJson(const char* label, Json& value);
    static bool EditFloats(const char* label, Json& value, int count, float speed);
    static bool EditEnum(const char* label, const std::vector<std::string>& names, Json& value);
    static bool EditLayerMask(const char* label, Json& value);
    static bool EditText(const char* label, Json& value, bool nullWhenEmpty);
    static bool EditList(const char* label, const WidgetKind& kind, Json& value);
    static bool EditObject(const char* label, Json& value);
    // Any value as JSON text, applied on Enter.
    static bool EditRaw(const char* label, Json& value);
};

}  // namespace hh
