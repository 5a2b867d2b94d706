#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

struct Particle {
    Vec3 position; // world space: a burst stays where it was played
    Vec3 velocity;
    float ageSeconds = 0;
    float lifetimeSeconds = 1;
};

// A burst of small particles played on demand from this object's position, simulated on game frame
// time; the renderer draws the live ones as small billboards. Switching the object off ends them.
class ParticleEffect : public Component {
public:
    int count = 16;
    Color color = Color::white();
    float startSpeed = 3; // units per second; each particle gets 60 to 100 % of it
    float lifetimeSeconds = 0.6f;
    float gravity = 9.8f; // units per second squared, pulling down
    float size = 0.15f;   // world units across
    Vec3 offset;          // where bursts start, in this object's local space

    // Adds a burst of `count` particles thrown upwards and outwards; earlier bursts keep going.
    void play();
    void stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances every particle; frame ticks call this with the frame's game time.
    void simulate(float deltaSeconds);
    // Particles fade out and shrink a little towards the end of their life.
    Color colorOf(const Particle& particle) const;
    float sizeOf(const Particle& particle) const;

protected:
    void onFrame() override;
    void onDisable() override { stop(); }

private:
    float nextUnit();

    std::vector<Particle> particles_;
    uint32_t noiseState_ = 0x9E3779B9u;
};

} // namespace lf
