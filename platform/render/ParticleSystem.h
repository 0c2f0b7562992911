#pragma once

#include <memory>
#include <random>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hh {

class Mesh;

// CPU particles drawn as soft round camera-facing sprites. Particles start at the object's
// position within `shapeRadius`, fly within `coneAngle` degrees of its up axis (180: every way)
// at `startSpeed`, fall with `gravityModifier` and fade out over their life. They live in world
// space. Deactivating the object clears them; activating it plays again when `playOnAwake`.
class ParticleSystem : public Renderer {
public:
    // The main settings as a handle that writes through to its system (kept across frames).
    class MainModule {
    public:
        explicit MainModule(ParticleSystem* system) : system(system) {}
        Color StartColor() const { return system->startColor; }
        void SetStartColor(const Color& color) const { system->startColor = color; }
        float StartSize() const { return system->startSize; }
        void SetStartSize(float size) const { system->startSize = size; }

    private:
        Ref<ParticleSystem> system;
    };

    Color startColor = Color::White();
    float startSize = 0.3f;
    float startLifetime = 1.5f;
    float startSpeed = 2;
    float emissionRate = 10;  // particles per second while playing
    int burstCount = 0;       // particles emitted at once by Play()
    float gravityModifier = 0;
    float coneAngle = 25;
    float shapeRadius = 0.1f;
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 500;

    ParticleSystem();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    MainModule main() { return MainModule(this); }
    // Starts emitting (a burst of `burstCount`, then `emissionRate` per second), with the
    // particle systems of the children too unless `withChildren` is false.
    void Play(bool withChildren = true);
    // Stops emitting; particles in flight live out their life.
    void Stop(bool withChildren = true);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    Bounds GetBounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    void Simulate(float dt);
    float Uniform(float low, float high);
    // This system and those below it, refilled into a kept list: an effect played again allocates
    // nothing.
    const std::vector<ParticleSystem*>& Family();

    std::vector<Particle> particles;
    std::shared_ptr<Mesh> sprites;
    // The sprites being rebuilt, kept so that particles drawn every frame reuse their storage.
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ParticleSystem*> family;
    std::minstd_rand random;
    bool playing = false;
    float playTime = 0;
    float emitDebt = 0;
};

}  // namespace hh
