/*
 * Draws numbers, points and identifiers from one shared generator, seeded from the system's random
 * device on first use. InitState restarts that sequence, and since each draw advances it, adding a
 * call anywhere changes what later callers receive.
 */
#include "platform/core/Random.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

namespace hh {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(std::random_device{}());
    return generator;
}
}  // namespace

std::string Guid::ToString() const {
    std::string hex = fmt::format("{:016x}{:016x}", words[0], words[1]);
    // Zero padding fixes the text at 32 digits, so these cuts give groups of 8-4-4-4-12.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    // The upper end is excluded: Range(0, 3) gives 0, 1 or 2. An empty range returns min without
    // advancing the generator.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Closed interval: draw on [0, 1] with 2^24 steps so both ends are reachable.
    constexpr uint32_t steps = 1u << 24;
    float t = static_cast<float>(std::uniform_int_distribution<uint32_t>(0, steps)(Generator())) / steps;
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::InsideUnitSphere() {
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    while (true) {
        Vector3 p(axis(Generator()), axis(Generator()), axis(Generator()));
        // Rejecting the cube's corners keeps the points uniform; about 52% of tries pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    while (true) {
        Vector2 p(axis(Generator()), axis(Generator()));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Three independent normals favour no direction, so scaling them to length 1 spreads points
// evenly.
Vector3 Random::OnUnitSphere() {
    std::normal_distribution<float> normal;
    while (true) {
        Vector3 p(normal(Generator()), normal(Generator()), normal(Generator()));
        float length = glm::length(p);
        if (length > 1e-6f) return p / length;
    }
}

Guid Random::NewGuid() {
    // Uses the shared generator, so reseeding with the same value repeats the identifiers too.
    Guid guid{{Generator()(), Generator()()}};
    // Version 4, variant 1, as a random identifier is expected to carry.
    guid.words[0] = (guid.words[0] & ~0xF000ull) | 0x4000ull;
    guid.words[1] = (guid.words[1] & ~(0xC000000000000000ull)) | 0x8000000000000000ull;
    return guid;
}

}  // namespace hh
