/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads. Play emits
 * the burst, and Update then calls Simulate, which emits what is due, moves the particles and
 * drops the expired ones. CollectDraws refills the same mesh for each camera, so the items
 * collected for one camera must be drawn before the next one collects.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

namespace hh {

namespace {
// Each system draws its own sequence, the same from run to run, apart from the game's Random.
uint32_t nextSeed = 0x5eed;
}  // namespace

// Seeds follow construction order, so creating systems in a different order changes their
// patterns.
ParticleSystem::ParticleSystem() : sprites(std::make_shared<Mesh>()), random(nextSeed++) {
    shadowCastingMode = ShadowCastingMode::Off;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Renderer>()
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Starts this system alone: with children it would also start systems whose own `playOnAwake`
    // is false.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    playing = false;
    particles.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

// Restarts the clock and the emission debt but keeps the particles in flight, so a replay adds its
// burst on top of them, up to `maxParticles`. The list from Family includes this system, and
// passing false there ends the recursion after one level.
void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* system : Family()) system->Play(false);
        return;
    }
    playing = true;
    playTime = 0;
    emitDebt = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* system : Family()) system->Stop(false);
        return;
    }
    playing = false;
}

// The result refers to a member that the next call refills, so use it at once and do not keep it.
const std::vector<ParticleSystem*>& ParticleSystem::Family() {
    family.clear();
    gameObject().GetComponentsInChildren(family);
    return family;
}

void ParticleSystem::Clear() {
    particles.clear();
}

float ParticleSystem::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    Vector3 up = t.Up();
    // The tilt below is drawn through its cosine, which spreads directions evenly over the cone; a
    // uniform angle would crowd them round the axis. At 180 degrees the cosine runs from -1 to 1,
    // which covers the whole sphere.
    float spread = std::clamp(coneAngle, 0.0f, 180.0f) * math::Deg2Rad;
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) {
        // A direction within the cone: tilt from the axis by up to `spread`, turned about it at random.
        float tilt = std::acos(Uniform(std::cos(spread), 1.0f));
        // The cross product vanishes when both vectors are parallel, so an axis within about 26
        // degrees of vertical (|y| of 0.9 or more) is crossed with Right instead of Up.
        Vector3 side = math::Normalized(glm::cross(up, std::abs(up.y) < 0.9f ? math::Up : math::Right));
        Vector3 direction =
            math::AngleAxis(Uniform(0, 360), up) * (math::AngleAxis(tilt * math::Rad2Deg, side) * up);
        // Each axis is drawn on its own, so starts fill a world-aligned cube reaching
        // `shapeRadius` to each side.
        Vector3 offset(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        particles.push_back({t.Position() + offset * shapeRadius, direction * startSpeed, startColor,
                             startSize, 0, startLifetime});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (playing) {
        playTime += dt;
        // Fractions of a particle carry over between frames: at 10 per second and steps of 0.016 s
        // the debt grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12. The
        // cap keeps a very long step from asking for more than `maxParticles`.
        emitDebt = std::min(emitDebt + std::max(emissionRate, 0.0f) * dt, static_cast<float>(maxParticles));
        int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
        // Tested after emitting, so the step that reaches `duration` still emits its share. A
        // looping system just goes on; its burst is not repeated.
        if (!loop && playTime >= duration) playing = false;
    }
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so a particle moves with the speed it has at the end
        // of the step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

Bounds ParticleSystem::GetBounds() const {
    if (particles.empty()) return {transform().Position(), Vector3(0)};
    Bounds bounds{particles.front().position, Vector3(0)};
    float largest = 0;
    for (const Particle& p : particles) {
        bounds.Encapsulate(p.position);
        largest = std::max(largest, p.size);
    }
    bounds.extents += Vector3(largest * 0.5f);
    return bounds;
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
    if (particles.empty()) return;
    Vector3 right = camera.transform().Right(), up = camera.transform().Up();
    Vector3 facing = -camera.transform().Forward();
    vertices.clear();
    indices.clear();
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Particle& p : particles) {
        // Opaque for the first 60% of life, then fading linearly: at age 1.2 of 1.5 the ratio is
        // 0.8, which leaves half the alpha.
        float fade = 1.0f - math::Clamp01((p.age / p.lifetime - 0.6f) / 0.4f);
        Vector4 color(p.color.r, p.color.g, p.color.b, p.color.a * fade);
        uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const Vector2& c : corners) {
            Vector3 position = p.position + (right * c.x + up * c.y) * (p.size * 0.5f);
            vertices.push_back({position, facing, color, (c + Vector2(1)) * 0.5f});
        }
        // Two triangles share the diagonal from the first corner to the third.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    sprites->Swap(vertices, indices);
    // `out` already holds other renderers' items; only those added from here on get the soft edge.
    size_t first = out.size();
    // The vertices are already in world space, hence the identity matrix.
    AddDraws(sprites, Matrix4(1), out, Color::White(), true);
    for (size_t i = first; i < out.size(); ++i) out[i].softEdge = 1;
}

}  // namespace hh
