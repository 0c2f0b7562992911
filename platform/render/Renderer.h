#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace hh {

class Camera;
class Material;
class Mesh;
template <class T>
class TypeBuilder;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

template <>
struct EnumNames<ShadowCastingMode> {
    static constexpr std::pair<const char*, ShadowCastingMode> values[] = {
        {"Off", ShadowCastingMode::Off},
        {"On", ShadowCastingMode::On},
        {"TwoSided", ShadowCastingMode::TwoSided},
        {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}};
};

// One mesh to draw with one material, as a renderer hands it to the render system for a frame.
struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    Matrix4 model{1};
    const Material* material = nullptr;
    Color color = Color::White();
    Color emission = Color::Black();
    Bounds worldBounds;
    bool castShadows = true;
    bool receiveShadows = true;
    bool visible = true;  // false: shadow only
    float softEdge = 0;   // > 0: a round, soft sprite (particles)
};

// Something drawn in the scene: materials, per-renderer overrides, shadow casting and world bounds.
// Enabled renderers on active objects are drawn; the render system finds them through All(out).
class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> materials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    void OnEnable() override;
    void OnDisable() override;

    // The first material, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies of its materials, made on first use, so that changing them
    // leaves other renderers of the same material alone. They replace `materials`.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // The first of GetMaterials(), or null.
    std::shared_ptr<Material> GetMaterial();

    // Replaces the renderer's overrides as a whole (an empty block removes them).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock; }
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }

    // World-space bounds of what this renderer draws.
    virtual Bounds GetBounds() const = 0;
    // Appends this frame's draws as seen from `camera`.
    virtual void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) = 0;

    // Every enabled renderer on an active object, in the order they were enabled.
    static void All(std::vector<Renderer*>& out);

    static void Describe(TypeBuilder<Renderer>& type);

protected:
    // One draw per material (a fallback material when there is none) with the overrides applied.
    void AddDraws(const std::shared_ptr<Mesh>& mesh, const Matrix4& model, std::vector<DrawItem>& out,
                  const Color& tint = Color::White(), bool unlitFallback = false) const;
    // The mesh's bounds carried through `model` as a world box.
    static Bounds WorldBounds(const Bounds& local, const Matrix4& model);
    // Used when a renderer has no material of its own: lit white, or unlit white for shapes.
    static const Material& DefaultMaterial(bool unlit);

private:
    MaterialPropertyBlock propertyBlock;
    // The materials GetMaterials() copied, to know when the list still holds shared ones.
    std::vector<std::shared_ptr<Material>> ownCopies;
};

}  // namespace hh
