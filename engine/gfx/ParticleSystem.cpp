/*
 * Ages the live particles and spawns new ones for an effect. Update passes the frame's time to
 * Simulate, which splits the step at cycle boundaries to find the bursts and the share of the rate
 * that fall due, then has Emit and Spawn add them. Emission needs playing set and cycleEnded
 * clear; a system that has run its one cycle keeps playing set until its last particle dies.
 * Because ageing comes before emission, newborns are first moved in the next step.
 */
#include "engine/gfx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Runaway steps (a long stall) must not emit millions of particles before the cap drops them.
constexpr int MaxCyclesPerStep = 64;
}  // namespace

// Does nothing while emission is under way. After a single cycle has ended it starts another and
// leaves the live particles alone.
void ParticleSystem::Play() {
    if (playing && !cycleEnded) return;
    playing = true;
    cycleEnded = false;
    cycleTime = 0;
    emitDebt = 0;
}

void ParticleSystem::Stop() {
    playing = false;
    emitDebt = 0;
}

void ParticleSystem::Clear() { live.clear(); }

bool ParticleSystem::isEmitting() const { return playing && !cycleEnded; }

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    Clear();
    // Cleared first because Play returns early for a system that is still emitting.
    playing = false;
    Play();
}

void ParticleSystem::Update() {
    const Time& t = GetEngine().time();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (!(seconds > 0)) return;
    Age(seconds);
    if (isEmitting()) {
        float length = duration > 0 ? duration : 0;
        // With duration 1 and looping, a step of 0.5 from cycleTime 0.75 covers 0.75 to 1, then 0
        // to 0.25. At rate 10 each part adds 2.5 to the debt, so 5 particles fall due.
        float from = cycleTime;
        float to = cycleTime + seconds;
        int cycles = 0;
        // Walk the step cycle by cycle, so bursts at the cycle's start fire on every loop.
        while (length > 0 && looping && to >= length && cycles < MaxCyclesPerStep) {
            EmitBurstsBetween(from, length);
            emitDebt += (length - from) * emissionRate;
            from = 0;
            to -= length;
            ++cycles;
        }
        if (!looping && to >= length) {
            EmitBurstsBetween(from, length);
            emitDebt += (length - from) * emissionRate;
            cycleTime = length;
            cycleEnded = true;
        } else {
            EmitBurstsBetween(from, to);
            emitDebt += (to - from) * emissionRate;
            // The remainder matters when the loop above stopped at its cycle cap, and when length
            // is 0: fmod by zero gives NaN, so 1 stands in as the divisor.
            cycleTime = std::fmod(to, length > 0 ? length : 1.0f);
        }
        // At rate 10 and steps of 0.04, debts of 0.4 and 0.8 emit nothing; the third step's 1.2
        // emits one particle and keeps 0.2.
        int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
    }
    if (cycleEnded && live.empty()) playing = false;
}

void ParticleSystem::Age(float seconds) {
    live.erase(std::remove_if(live.begin(), live.end(),
                              [seconds](Particle& p) {
                                  p.age += seconds;
                                  return p.age >= p.lifetime;
                              }),
               live.end());
    for (Particle& p : live) {
        p.velocity += Vec3(gravity) * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
        p.color = Multiply(p.startColor, Color::Lerp(colorOverLifeStart, colorOverLifeEnd, life));
        p.size = p.startSize * mathf::Lerp(sizeOverLifeStart, sizeOverLifeEnd, life);
    }
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    // A burst belongs to [from, to): the first step of a cycle catches time 0.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

// Particles beyond the cap are dropped, not carried over to a later step.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(live.size()) < maxParticles; ++i) Spawn();
}

// The draws come from the engine's shared generator in a fixed order; adding, removing or swapping
// one changes what a given seed produces.
void ParticleSystem::Spawn() {
    Random& rng = GetEngine().random();
    Particle p;
    float turn = rng.Range(-coneAngle, coneAngle);
    Vec2 heading = direction.Normalized().Rotated(turn);
    float angle = rng.Range(0.0f, 360.0f);
    // The square root spreads births evenly over the disc instead of crowding its centre.
    float radius = shapeRadius * std::sqrt(rng.Value());
    Vec2 offset = Vec2{radius, 0}.Rotated(angle);
    float speed = rng.Range(startSpeedMin, startSpeedMax);
    // World-space particles take the emitter's rotation once, at birth; local ones get its
    // transform in WorldPosition whenever they are read.
    if (simulateInWorldSpace) {
        float spin = transform().rotation();
        p.position = transform().TransformPoint(Vec3(offset));
        p.velocity = Vec3(heading.Rotated(spin) * speed);
    } else {
        p.position = Vec3(offset);
        p.velocity = Vec3(heading * speed);
    }
    p.lifetime = rng.Range(startLifetimeMin, startLifetimeMax);
    p.startSize = rng.Range(startSizeMin, startSizeMax);
    p.size = p.startSize * sizeOverLifeStart;
    p.rotation = rng.Range(startRotationMin, startRotationMax);
    p.angularVelocity = rng.Range(angularVelocityMin, angularVelocityMax);
    p.startColor = Color::Lerp(startColorA, startColorB, rng.Value());
    p.color = Multiply(p.startColor, colorOverLifeStart);
    live.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulateInWorldSpace ? particle.position : transform().TransformPoint(particle.position);
}

}  // namespace engine
