/*
 * Picks an ImGui widget for a JSON value, by its declared kind where one is known and otherwise by
 * the shape of the JSON, and rewrites the value when the user changes it. Edit is the entry point;
 * lists and objects call back into it or EditByJson for their parts, so nested values recurse. A
 * true result from any depth travels up to the outermost call, whose caller then holds the whole
 * updated value. Nothing is kept here between frames, since ImGui remembers open nodes and text
 * being typed.
 */
#include "platform/inspector/FieldWidgets.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "platform/core/LayerMask.h"

namespace hh {

bool FieldWidgets::Edit(const char* label, const WidgetKind& kind, Json& value) {
    switch (kind.kind) {
        case FieldKind::Bool: {
            // A value of another type, such as null, shows as off and stays as it is until the
            // user clicks.
            bool on = value.is_boolean() && value.get<bool>();
            if (!ImGui::Checkbox(label, &on)) return false;
            value = on;
            return true;
        }
        case FieldKind::Int: {
            int number = value.is_number() ? value.get<int>() : 0;
            if (!ImGui::DragInt(label, &number)) return false;
            value = number;
            return true;
        }
        case FieldKind::Float:
            return EditFloats(label, value, 1, 0.01f);
        case FieldKind::Vector2:
            return EditFloats(label, value, 2, 0.01f);
        case FieldKind::Vector3:
            return EditFloats(label, value, 3, 0.01f);
        case FieldKind::Rotation:
            // The speed is the change per pixel dragged: ten pixels turn a rotation by 5, but move
            // a position by only 0.1.
            return EditFloats(label, value, 3, 0.5f);
        case FieldKind::Color: {
            // Starts as opaque white, so a colour of three numbers gets alpha 1. After an edit the
            // value always holds four numbers. The entries present must be numbers, as get would
            // throw on others.
            float rgba[4] = {1, 1, 1, 1};
            for (size_t i = 0; value.is_array() && i < value.size() && i < 4; ++i)
                rgba[i] = value[i].get<float>();
            if (!ImGui::ColorEdit4(label, rgba)) return false;
            value = {rgba[0], rgba[1], rgba[2], rgba[3]};
            return true;
        }
        case FieldKind::Enum:
            // Without a list of names there is nothing to choose from, so the value's own JSON
            // type picks the widget.
            return kind.names && !kind.names->empty() ? EditEnum(label, *kind.names, value)
                                                      : EditByJson(label, value);
        case FieldKind::LayerMask:
            return EditLayerMask(label, value);
        case FieldKind::String:
            return EditText(label, value, false);
        case FieldKind::Reference:
        case FieldKind::Asset:
            return EditText(label, value, true);
        case FieldKind::List:
            return EditList(label, kind, value);
        case FieldKind::Record:
            return EditObject(label, value);
        case FieldKind::Other:
            return value.is_null() ? EditRaw(label, value) : EditByJson(label, value);
    }
    return false;
}

bool FieldWidgets::EditByJson(const char* label, Json& value) {
    if (value.is_boolean()) return Edit(label, {FieldKind::Bool}, value);
    // Must come before the general number test, which is true for integers as well: 3 gets a
    // whole-number widget, 3.0 a float one.
    if (value.is_number_integer()) return Edit(label, {FieldKind::Int}, value);
    if (value.is_number()) return EditFloats(label, value, 1, 0.01f);
    if (value.is_string()) return EditText(label, value, false);
    if (value.is_object()) return EditObject(label, value);
    // An array of two to four numbers is edited as one row, so [1, 2, 3] becomes three boxes. [1],
    // five numbers or a mixed array go to the list editor, whose items are again judged by their
    // own shape.
    bool numbers = value.is_array() && value.size() >= 2 && value.size() <= 4;
    for (size_t i = 0; numbers && i < value.size(); ++i) numbers = value[i].is_number();
    if (numbers) return EditFloats(label, value, static_cast<int>(value.size()), 0.01f);
    if (value.is_array()) return EditList(label, {FieldKind::List}, value);
    return EditRaw(label, value);
}

bool FieldWidgets::EditFloats(const char* label, Json& value, int count, float speed) {
    // Four slots are the limit, so count must be from 1 to 4. Entries the value lacks show as 0:
    // with count 3, [1, 2] appears as 1, 2, 0, and an edit writes all three back.
    float numbers[4] = {0, 0, 0, 0};
    if (count == 1 && value.is_number()) numbers[0] = value.get<float>();
    for (int i = 0; value.is_array() && i < count && i < static_cast<int>(value.size()); ++i) {
        numbers[i] = value[i].get<float>();
    }
    if (!ImGui::DragScalarN(label, ImGuiDataType_Float, numbers, count, speed, nullptr, nullptr, "%.3f"))
        return false;
    // A single number is stored bare, not as an array of one, to keep the form it was read in.
    if (count == 1) {
        value = numbers[0];
        return true;
    }
    value = Json::array();
    for (int i = 0; i < count; ++i) value.push_back(numbers[i]);
    return true;
}

bool FieldWidgets::EditEnum(const char* label, const std::vector<std::string>& names, Json& value) {
    // A value that is not a string is shown as its JSON text, so the user sees what is there even
    // if it matches none of the names.
    std::string current = value.is_string() ? value.get<std::string>() : value.dump();
    bool changed = false;
    // A closed combo returns false and must not reach EndCombo.
    if (!ImGui::BeginCombo(label, current.c_str())) return false;
    for (const std::string& name : names) {
        if (ImGui::Selectable(name.c_str(), name == current)) {
            value = name;
            changed = true;
        }
    }
    ImGui::EndCombo();
    return changed;
}

bool FieldWidgets::EditLayerMask(const char* label, Json& value) {
    std::string summary = value.is_array() ? (value.empty() ? "Nothing" : value.dump()) : value.dump();
    if (!ImGui::BeginCombo(label, summary.c_str())) return false;
    // The toggles work on a copy, written back only after a change. A mask that is not a list of
    // names starts from an empty one, so the first layer ticked becomes its only entry.
    Json names = value.is_array() ? value : Json::array();
    bool changed = false;
    for (int layer = 0; layer < LayerMask::LayerCount; ++layer) {
        std::string name = LayerMask::LayerToName(layer);
        // Layers without a name cannot be written in a list of names, so they are not offered.
        if (name.empty()) continue;
        auto found = std::find(names.begin(), names.end(), Json(name));
        bool in = found != names.end();
        if (!ImGui::MenuItem(name.c_str(), nullptr, in)) continue;
        if (in) {
            names.erase(found);
        } else {
            names.push_back(name);
        }
        changed = true;
    }
    ImGui::EndCombo();
    if (changed) value = names;
    return changed;
}

bool FieldWidgets::EditText(const char* label, Json& value, bool nullWhenEmpty) {
    std::string text = value.is_string() ? value.get<std::string>() : "";
    // Returns true only on Enter. Until then ImGui keeps the typed text itself, so rebuilding text
    // from the value each frame does not undo the typing.
    if (!ImGui::InputTextWithHint(label, nullWhenEmpty ? "none" : "", &text,
                                  ImGuiInputTextFlags_EnterReturnsTrue))
        return false;
    // For references and assets an emptied box means none and is stored as null; for plain strings
    // the empty string is a value like any other.
    value = nullWhenEmpty && text.empty() ? Json(nullptr) : Json(text);
    return true;
}

bool FieldWidgets::EditList(const char* label, const WidgetKind& kind, Json& value) {
    if (!value.is_array()) return EditRaw(label, value);
    // The label alone is the node's id and the count is only shown, so the list stays open when
    // its size changes.
    bool open = ImGui::TreeNodeEx(label, 0, "%s [%zu]", label, value.size());
    ImGui::SameLine();
    // Gives the two buttons ids of their own per list, as each list draws the same "+" and "-".
    ImGui::PushID(label);
    bool changed = false;
    // A new item is a copy of the last, which gives it the right shape: [4, 7] becomes [4, 7, 7].
    // An empty list has nothing to copy, so the button does nothing there.
    if (ImGui::SmallButton("+") && !value.empty()) {
        value.push_back(value.back());
        changed = true;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("-") && !value.empty()) {
        value.erase(value.size() - 1);
        changed = true;
    }
    ImGui::PopID();
    if (!open) return changed;
    // The list's element kind becomes the item's kind, and the enum names go along. What lies
    // inside a nested list has no declared kind and is judged by its JSON.
    WidgetKind item{kind.elementKind, FieldKind::Other, kind.names};
    // Stops at the first change, so one edit is reported per frame. After "+" or "-" the items are
    // skipped for that frame and drawn again in the next.
    for (size_t i = 0; i < value.size() && !changed; ++i) {
        std::string itemLabel = fmt::format("[{}]", i);
        changed = Edit(itemLabel.c_str(), item, value[i]);
    }
    ImGui::TreePop();
    return changed;
}

bool FieldWidgets::EditObject(const char* label, Json& value) {
    if (!value.is_object()) return EditRaw(label, value);
    if (!ImGui::TreeNode(label)) return false;
    bool changed = false;
    // Each item is a reference into the object, so an edit lands in value directly. Keys can be
    // neither added nor removed here.
    for (auto& [key, item] : value.items()) {
        if (EditByJson(key.c_str(), item)) changed = true;
    }
    ImGui::TreePop();
    return changed;
}

bool FieldWidgets::EditRaw(const char* label, Json& value) {
    std::string text = value.is_null() ? "" : value.dump();
    if (!ImGui::InputTextWithHint(label, "JSON, then Enter", &text, ImGuiInputTextFlags_EnterReturnsTrue))
        return false;
    // Parsing does not throw; a failure gives a discarded value. So 12 becomes a number and [1, 2]
    // an array, whatever type the value had before.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) parsed = text;  // a bare word is taken as a string
    value = parsed;
    return true;
}

}  // namespace hh
