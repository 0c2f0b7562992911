/*
 * Draws the active scene and the persistent one as ImGui trees, walking each from its root objects
 * down through their child transforms. The inspector holds the selection: rows read it to
 * highlight themselves and set it on a click. A new selection also raises a one-time reveal flag,
 * taken once per draw and handed down the recursion to open and scroll to the selected row.
 */
#include "platform/inspector/HierarchyPanel.h"

#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/inspector/Inspector.h"

namespace hh {

void HierarchyPanel::Draw(Inspector& inspector) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, display.y * 0.17f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.4f, display.y * 0.4f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.7f);
    bool reveal = inspector.TakeReveal();
    if (ImGui::Begin("Hierarchy")) {
        Engine& engine = Engine::Get();
        DrawScene(inspector, engine.ActiveScene(), engine.ActiveScene().name.c_str(), reveal);
        DrawScene(inspector, engine.PersistentScene(), "DontDestroyOnLoad", reveal);
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void HierarchyPanel::DrawScene(Inspector& inspector, const Scene& scene, const char* label, bool reveal) {
    ImGui::PushID(&scene);
    if (ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_Framed)) {
        for (GameObject* root : scene.GetRootGameObjects()) DrawObject(inspector, *root, reveal);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void HierarchyPanel::DrawObject(Inspector& inspector, GameObject& object, bool reveal) {
    GameObject* selected = inspector.Selection();
    const auto& children = object.transform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // Only ancestors of the selection are forced open, and only in the reveal frame, so the user
    // can fold them again afterwards.
    if (reveal && selected && selected != &object && selected->transform().IsChildOf(object.transform())) {
        ImGui::SetNextItemOpen(true);
    }
    bool inactive = !object.ActiveInHierarchy();
    if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name.c_str());
    if (inactive) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the row; it leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) inspector.Select(&object);
    if (reveal && selected == &object) ImGui::SetScrollHereY();
    // TreePop belongs only to a node that TreeNodeEx reported open.
    if (!open) return;
    // The children as they are now: a selection made below changes nothing in the hierarchy.
    for (Transform* child : std::vector<Transform*>(children))
        DrawObject(inspector, child->gameObject(), reveal);
    ImGui::TreePop();
}

}  // namespace hh
