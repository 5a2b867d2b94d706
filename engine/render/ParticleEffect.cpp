#include "engine/render/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"

namespace lf {

// A private generator keeps bursts from drawing on the game's seeded sequence, so playing an effect
// never changes what the game rolls next.
float ParticleEffect::nextUnit() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::play() {
    Vec3 origin = transform().transformPoint(offset);
    // Room for the whole burst at once, doubling, so that bursts stop allocating once warm.
    size_t needed = particles_.size() + static_cast<size_t>(std::max(count, 0));
    if (particles_.capacity() < needed) {
        particles_.reserve(std::max(needed, 2 * particles_.capacity()));
    }
    for (int i = 0; i < count; ++i) {
        float yaw = nextUnit() * 2 * kPi;
        float up = 0.2f + 0.8f * nextUnit();
        float side = std::sqrt(1 - up * up);
        Vec3 direction{side * std::cos(yaw), up, side * std::sin(yaw)};
        Particle p;
        p.position = origin;
        p.velocity = direction * (startSpeed * (0.6f + 0.4f * nextUnit()));
        p.lifetimeSeconds = std::max(0.01f, lifetimeSeconds * (0.7f + 0.3f * nextUnit()));
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float deltaSeconds) {
    for (Particle& p : particles_) {
        p.ageSeconds += deltaSeconds;
        p.velocity.y -= gravity * deltaSeconds;
        p.position += p.velocity * deltaSeconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.ageSeconds >= p.lifetimeSeconds; });
}

void ParticleEffect::onFrame() {
    simulate(engine().time().deltaTime);
}

Color ParticleEffect::colorOf(const Particle& particle) const {
    float life = clamp01(particle.ageSeconds / particle.lifetimeSeconds);
    Color c = color;
    c.a *= 1 - life * life;
    return c;
}

float ParticleEffect::sizeOf(const Particle& particle) const {
    float life = clamp01(particle.ageSeconds / particle.lifetimeSeconds);
    return size * (1 - 0.4f * life);
}

} // namespace lf
