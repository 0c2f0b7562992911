/*
 * Tracks enabled renderers in one process-wide list and turns each renderer's materials into draw
 * items. OnEnable and OnDisable maintain the list, and All reads it, dropping dead references.
 * Materials start out shared; GetMaterials swaps them for private copies. AddDraws combines mesh,
 * materials, property block and tint into DrawItems, which hold raw material pointers, so the
 * materials must outlive the use of those items.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

namespace hh {

namespace {
std::vector<Ref<Renderer>>& Registered() {
    static std::vector<Ref<Renderer>> renderers;
    return renderers;
}
}  // namespace

void Renderer::OnEnable() {
    Registered().emplace_back(this);
}

void Renderer::OnDisable() {
    // Dead references go too, so this pass also tidies up after destroyed renderers.
    std::erase_if(Registered(), [this](const Ref<Renderer>& r) { return !r || r.Get() == this; });
}

void Renderer::All(std::vector<Renderer*>& out) {
    out.clear();
    std::erase_if(Registered(), [](const Ref<Renderer>& r) { return !r; });
    for (const auto& renderer : Registered()) {
        // A renderer on an inactive object is skipped but stays registered, so it returns without
        // a new OnEnable.
        if (renderer->IsActiveAndEnabled()) out.push_back(renderer.Get());
    }
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("materials", &Renderer::materials)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Writes slot 0 and leaves ownCopies alone; the mismatch makes the next GetMaterials() copy
    // the new material.
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    // Compares pointers slot by slot, so an unchanged list costs no copying.
    if (ownCopies == materials) return materials;
    for (auto& material : materials) {
        // Copies just what is still shared: with own copies [A, B] and slot 1 set to C, A stays
        // and C is cloned. Null slots stay null. A material listed twice gets two separate copies,
        // since ownCopies is updated after the loop.
        if (!material || std::find(ownCopies.begin(), ownCopies.end(), material) != ownCopies.end()) continue;
        auto copy = std::make_shared<Material>(*material);
        copy->name += " (Instance)";
        material = std::move(copy);
    }
    ownCopies = materials;
    return materials;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    const auto& own = GetMaterials();
    return own.empty() ? nullptr : own.front();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    propertyBlock = block;
}

const Material& Renderer::DefaultMaterial(bool unlit) {
    // Function-local statics keep one address for the program's life, so a DrawItem may point at
    // them.
    static const Material lit = [] {
        Material m;
        m.name = "Default";
        return m;
    }();
    static const Material flat = [] {
        Material m;
        m.name = "Default-Unlit";
        m.unlit = true;
        m.transparent = true;
        m.doubleSided = true;
        return m;
    }();
    return unlit ? flat : lit;
}

void Renderer::AddDraws(const std::shared_ptr<Mesh>& mesh, const Matrix4& model, std::vector<DrawItem>& out,
                        const Color& tint, bool unlitFallback) const {
    if (!mesh || mesh->Indices().empty()) return;
    Bounds bounds = WorldBounds(mesh->GetBounds(), model);
    auto addOne = [&](const Material& material) {
        DrawItem item;
        item.mesh = mesh;
        item.model = model;
        item.material = &material;
        // The override comes first, then the tint scales it: (1, 0.5, 0, 1) with tint (1, 1, 1,
        // 0.5) gives (1, 0.5, 0, 0.5). Emission is not tinted.
        Color base = propertyBlock.GetColor(Material::colorProperty, material.color);
        item.color = Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
        item.emission = propertyBlock.GetColor(Material::emissionProperty, material.emission);
        item.worldBounds = bounds;
        item.castShadows = shadowCastingMode != ShadowCastingMode::Off;
        item.receiveShadows = receiveShadows;
        item.visible = shadowCastingMode != ShadowCastingMode::ShadowsOnly;
        out.push_back(item);
    };
    bool any = false;
    for (const auto& material : materials) {
        if (!material) continue;
        addOne(*material);
        any = true;
    }
    // A list holding nothing but nulls counts as having no material.
    if (!any) addOne(DefaultMaterial(unlitFallback));
}

Bounds Renderer::WorldBounds(const Bounds& local, const Matrix4& model) {
    // The w of 1 makes the translation apply to the centre; the extents below use the bare columns
    // and ignore it.
    Vector3 center = Vector3(model * Vector4(local.center, 1));
    // Each world axis extent is the sum of the absolute contributions of the local extents.
    Vector3 extents(0);
    for (int axis = 0; axis < 3; ++axis) {
        // For a quarter turn about Y, extents (1, 2, 3) become (3, 2, 1).
        Vector3 column = Vector3(model[axis]) * local.extents[axis];
        extents += glm::abs(column);
    }
    return {center, extents};
}

}  // namespace hh
