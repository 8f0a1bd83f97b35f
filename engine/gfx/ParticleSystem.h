#pragma once
// A small CPU particle emitter for the game's effects: hearts, sparkles, confetti, stars.
//
// Each Simulate step, in this order: live particles age, die when their lifetime is over,
// then move (gravity, then velocity) and take their colour and size over life; then the
// emitter adds this step's particles (the rate's share and any burst whose time was crossed),
// born at age 0 where the emitter is. Particles keep their birth order.
//
// All randomness comes from the engine's seeded generator, so a seed replays an effect.
// Stop ends emission and lets the live particles run out; Clear removes them at once.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct Particle {
    // In world space, or in the emitter's local space when the system is not in world space.
    Vec3 position;
    Vec3 velocity;
    float rotation = 0;  // degrees about z
    float angularVelocity = 0;
    float size = 1;  // world units across
    float startSize = 1;
    Color color;
    Color startColor;
    float age = 0;
    float lifetime = 1;
};

// count particles at `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

class ParticleSystem : public Component {
public:
    // Length of one emission cycle. A looping system starts a new cycle after it; one that
    // does not loop stops emitting.
    float duration = 1;
    bool looping = true;
    // Starts playing, from a clean slate, every time the object becomes active.
    bool playOnAwake = true;
    // Counts real time instead of game time (effects over a paused game).
    bool useUnscaledTime = false;
    // Live particles stay where they were born when the emitter moves; off, they move with it.
    bool simulateInWorldSpace = true;
    int maxParticles = 1000;

    // Per second of the cycle.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;

    // Each start value is drawn uniformly between its min and max.
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 1;
    float startSizeMin = 0.2f, startSizeMax = 0.2f;
    float startRotationMin = 0, startRotationMax = 0;
    float angularVelocityMin = 0, angularVelocityMax = 0;
    // The start colour is drawn between these two (the same for both gives one colour).
    Color startColorA = Color::White();
    Color startColorB = Color::White();

    // Particles leave along direction, turned by up to coneAngle degrees either way, from a
    // random point of a disc of shapeRadius around the emitter. Both in the emitter's space.
    Vec2 direction{0, 1};
    float coneAngle = 25;
    float shapeRadius = 0;
    // World units per second squared.
    Vec2 gravity{0, 0};

    // Colour and size over life multiply the start values, blending from the first to the
    // second over the particle's life. The default fades the particle out.
    Color colorOverLifeStart = Color::White();
    Color colorOverLifeEnd{1, 1, 1, 0};
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    void Play();
    void Stop();
    void Clear();
    // Adds count particles now, whether playing or not (up to the cap).
    void Emit(int count);
    // Advances by seconds; Update calls it with the frame's time.
    void Simulate(float seconds);

    // From Play until Stop, or until a system that does not loop has ended its cycle and its
    // last particle has died.
    bool isPlaying() const { return playing; }
    bool isEmitting() const;
    // Emitting, or particles still live.
    bool IsAlive() const { return isEmitting() || !live.empty(); }
    // Seconds into the current cycle.
    float playbackTime() const { return cycleTime; }

    // The transient list the renderer reads; do not keep references across frames.
    const std::vector<Particle>& particles() const { return live; }
    int particleCount() const { return static_cast<int>(live.size()); }
    Vec3 WorldPosition(const Particle& particle) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Age(float seconds);
    void EmitBurstsBetween(float from, float to);
    void Spawn();

    std::vector<Particle> live;
    bool playing = false;
    bool cycleEnded = false;  // a system that does not loop has run its one cycle
    float cycleTime = 0;
    float emitDebt = 0;  // the fraction of a particle the rate owes
};

}  // namespace engine
