#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hh {

// A flat disc or ring in the object's local XY plane (facing -Z), between two angles in radians
// measured from +X toward +Y: a pie or an arc when they span less than a full turn. Unlit.
class DiscShape : public Renderer {
public:
    enum class Type { Disc, Ring };

    Type discType = Type::Disc;
    float radius = 1;
    // Ring width, centred on `radius`.
    float thickness = 0.1f;
    float angRadiansStart = 0;
    float angRadiansEnd = 6.2831853f;
    Color color = Color::White();

    DiscShape();

    Bounds GetBounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<DiscShape>& type);

private:
    void Rebuild();

    struct Key {
        Type type;
        float radius, thickness, start, end;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key built{};
    std::shared_ptr<Mesh> shape;
    // The geometry being rebuilt, kept so that a shape changing every frame reuses its storage.
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;
};

template <>
struct EnumNames<DiscShape::Type> {
    static constexpr std::pair<const char*, DiscShape::Type> values[] = {{"Disc", DiscShape::Type::Disc},
                                                                         {"Ring", DiscShape::Type::Ring}};
};

}  // namespace hh
