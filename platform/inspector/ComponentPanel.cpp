/*
 * Draws the "Components" window for the selected object afresh each frame and sends the user's
 * edits back into the running game. Control runs from Draw down through the object, its transform
 * and its components, to their fields and method buttons. Field and transform values are read as
 * JSON, shown by FieldWidgets and, when a widget reports a change, written through FieldEdit. The
 * errors of an edit or a refused call go to the Inspector, whose list is printed at the bottom of
 * the window.
 */
#include "platform/inspector/ComponentPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/inspector/FieldEdit.h"
#include "platform/inspector/FieldWidgets.h"
#include "platform/inspector/Inspector.h"

namespace hh {

namespace {

const ImVec4 errorColor{1, 0.4f, 0.35f, 1};

}  // namespace

void ComponentPanel::Draw(Inspector& inspector) {
    // The window starts at 40% of the width and takes the other 60%: on a display 1920 wide it
    // begins at 768 and ends at the right edge. FirstUseEver applies this only until ImGui has a
    // place of its own for the window, so a user's move or resize holds.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.4f, display.y * 0.17f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.6f, display.y * 0.55f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.7f);
    if (ImGui::Begin("Components")) {
        // Room for the field names beside the widgets.
        ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.6f);
        if (GameObject* selected = inspector.Selection()) {
            DrawObject(inspector, *selected);
        } else {
            ImGui::TextDisabled("Select an object in the hierarchy");
        }
        // The text goes through "%s" because an error may quote content with percent signs, which
        // must not act as a format.
        for (const std::string& error : inspector.EditErrors())
            ImGui::TextColored(errorColor, "%s", error.c_str());
        ImGui::PopItemWidth();
    }
    // ImGui needs End for each Begin, even when Begin returns false for a collapsed window, so
    // this stands outside the if.
    ImGui::End();
}

void ComponentPanel::DrawObject(Inspector& inspector, GameObject& object) {
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
    ImGui::SameLine();
    ImGui::TextUnformatted(object.name.c_str());
    ImGui::TextDisabled("tag %s, layer %s", object.tag.c_str(), LayerMask::LayerToName(object.layer).c_str());
    DrawTransform(inspector, object);
    // This frame's components: a method run from here may add or remove some.
    std::vector<Component*> components;
    // The transform is left out because DrawTransform has already given it a section of its own.
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && component.get() != &object.transform())
            components.push_back(component.get());
    }
    for (Component* component : components) DrawComponent(inspector, *component);
}

void ComponentPanel::DrawTransform(Inspector& inspector, GameObject& object) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Json value = FieldEdit::ReadTransform(object.transform());
    const std::pair<const char*, FieldKind> keys[] = {
        {"position", FieldKind::Vector3}, {"euler", FieldKind::Rotation}, {"scale", FieldKind::Vector3}};
    // Only the key that changed is applied. Dragging "position" sends {"position": [...]} alone,
    // so the rotation is not written back through its euler form and the scale stays untouched.
    for (const auto& [key, kind] : keys) {
        if (FieldWidgets::Edit(key, {kind}, value[key])) {
            inspector.SetEditErrors(FieldEdit::ApplyTransform(object.transform(), {{key, value[key]}}));
        }
    }
}

void ComponentPanel::DrawComponent(Inspector& inspector, Component& component) {
    // The component's address scopes every widget id below, so two components of one type keep
    // separate headers, fields and popups. Each way out of this method must pop it again.
    ImGui::PushID(&component);
    const TypeInfo* type = TypeRegistry::Global().Of(component);
    // A type missing from the registry still gets a header, under its C++ name, but no fields.
    std::string name = type ? type->name : DemangledName(typeid(component));
    if (!ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::PopID();
        return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        bool enabled = behaviour->IsEnabled();
        if (ImGui::Checkbox("enabled", &enabled)) behaviour->SetEnabled(enabled);
    }
    if (!type) ImGui::TextDisabled("not registered: no fields to show");
    for (const FieldInfo* field : type ? FieldEdit::Fields(*type) : std::vector<const FieldInfo*>{}) {
        // The value is read anew each frame, so the widget follows changes the game makes itself.
        // Edit alters this copy only; the component changes when Apply takes it.
        Json value = FieldEdit::Read(component, *field);
        if (FieldWidgets::Edit(field->name.c_str(), {field->kind, field->elementKind, &field->names},
                               value)) {
            inspector.SetEditErrors(FieldEdit::Apply(component, *field, value));
        }
        // IsItemHovered asks about the last widget drawn, so this has to follow Edit with no other
        // widget between.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s: %s", field->name.c_str(), field->expected.c_str());
    }
    DrawMethods(inspector, component);
    ImGui::PopID();
}

void ComponentPanel::DrawMethods(Inspector& inspector, Component& component) {
    bool first = true;
    // Walks from the component's own type up through its bases, so derived methods come first. An
    // unregistered component gives a null type and draws no button.
    for (const TypeInfo* type = TypeRegistry::Global().Of(component); type; type = type->base) {
        for (const MethodInfo& method : type->methods) {
            if (!first) ImGui::SameLine();
            first = false;
            // Offering an empty argument tells the two sorts apart: a method that accepts it needs
            // no value and is called straight from its button, while the others ask for one in a
            // popup.
            if (method.accept(MethodArgument{})) {
                if (ImGui::SmallButton(method.name.c_str()))
                    Call(inspector, component, method, MethodArgument{});
                continue;
            }
            DrawMethodWithArgument(inspector, component, method);
        }
    }
}

void ComponentPanel::DrawMethodWithArgument(Inspector& inspector, Component& component,
                                            const MethodInfo& method) {
    // One popup is open at a time, so one text serves them all.
    static std::string typed;
    std::string label = method.name + "(...)";
    if (ImGui::SmallButton(label.c_str())) {
        typed.clear();
        ImGui::OpenPopup(method.name.c_str());
    }
    // The popup's id depends on the id stack, so OpenPopup and BeginPopup must run in the same
    // scope, here the component's. EndPopup is due only when BeginPopup returned true.
    if (!ImGui::BeginPopup(method.name.c_str())) return;
    ImGui::Text("%s takes %s", method.name.c_str(), method.parameter.c_str());
    bool entered = ImGui::InputText("##argument", &typed, ImGuiInputTextFlags_EnterReturnsTrue);
    if (entered || ImGui::Button("Call")) {
        Call(inspector, component, method, ParseArgument(typed));
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

MethodArgument ComponentPanel::ParseArgument(const std::string& text) {
    // With exceptions off, text that is not JSON gives a discarded value, which fails each test
    // below and ends as a plain string. The integer test comes before the general number test,
    // which would match whole numbers too: 3 gives an int, 3.5 a float, "3" in quotes a string,
    // and door the string door.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) return value.get<std::string>();
    // A bare word is the string it spells.
    return text;
}

void ComponentPanel::Call(Inspector& inspector, Component& component, const MethodInfo& method,
                          const MethodArgument& argument) {
    // The method is called with what accept returns, not with the argument as typed. An empty
    // result means the value does not fit, and the method is not run.
    std::optional<MethodArgument> taken = method.accept(argument);
    if (!taken) {
        inspector.SetEditErrors(
            {fmt::format("{} takes {}, got {}", method.name, method.parameter, DescribeArgument(argument))});
        return;
    }
    inspector.SetEditErrors({});
    Engine::Guard(&component, method.name, [&] { method.call(component, *taken); });
}

}  // namespace hh
