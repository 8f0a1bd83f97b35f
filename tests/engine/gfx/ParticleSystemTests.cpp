/*
 * Drives a ParticleSystem by hand and checks how many particles it holds, how they move and age,
 * and when it counts as playing, emitting or alive. Most tests build an EmitterFixture, set the
 * public fields, then advance the system with Simulate, which takes a step in seconds, so the
 * expected numbers follow from the settings. The tests for time scale, activation and seeding run
 * whole engine frames through the Harness instead, because they depend on what the engine feeds
 * the component.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/gfx/ParticleSystem.h"

using namespace engine;
using enginetest::Harness;

namespace {

// An emitter with nothing random about it: one lifetime, one speed, straight up.
struct EmitterFixture {
    // Declared before h so that its null initialiser has already run when the harness is built
    // with the lambda that stores the pointer here. The lambda captures this, so a fixture has to
    // stay where it was constructed.
    ParticleSystem* fx = nullptr;
    Harness h{[this](Scene& s) {
        fx = &s.CreateObject("Fx").AddComponent<ParticleSystem>();
        fx->playOnAwake = false;
        fx->emissionRate = 0;
        fx->coneAngle = 0;
        fx->startLifetimeMin = fx->startLifetimeMax = 10;
    }};
    EmitterFixture() { h.Frames(1); }
};

std::vector<Particle> RunSeeded(uint64_t seed) {
    Harness h{[](Scene& s) {
        auto& fx = s.CreateObject("Fx").AddComponent<ParticleSystem>();
        fx.emissionRate = 30;
        fx.startSpeedMin = 1;
        fx.startSpeedMax = 3;
        fx.startColorA = {1, 0, 0, 1};
        fx.startColorB = {0, 0, 1, 1};
        fx.shapeRadius = 0.5f;
    }};
    h.Frames(1);
    // Seeded after the first frame, so random draws made during start-up cannot shift the sequence
    // that the next 20 frames use.
    h.engine.random().Seed(seed);
    h.Frames(20);
    // Returned by value, because the harness and its scene end with this function.
    return h.scene().FindFirst<ParticleSystem>()->particles();
}

}  // namespace

TEST(ParticleSystem, RateAndBurstsEmitOnTheirSchedule) {
    EmitterFixture f;
    // The fixture's lifetime of 10 outlasts the 1.1 seconds simulated here, so no particle dies
    // and the counts are plain sums of what was emitted.
    f.fx->emissionRate = 10;
    f.fx->bursts = {{0, 5}, {0.5f, 3}};
    f.fx->Play();
    f.fx->Simulate(0.25f);  // the burst at 0, two and a half of the rate's
    EXPECT_EQ(f.fx->particleCount(), 5 + 2);
    f.fx->Simulate(0.25f);  // the rate's half left over makes a third; the burst at 0.5 waits
    EXPECT_EQ(f.fx->particleCount(), 5 + 5);
    f.fx->Simulate(0.5f);  // the burst at 0.5; the step ends where the next loop begins
    EXPECT_EQ(f.fx->particleCount(), 5 + 10 + 3);
    f.fx->Simulate(0.1f);  // the next loop's burst at 0
    EXPECT_EQ(f.fx->particleCount(), 5 + 11 + 3 + 5);
}

TEST(ParticleSystem, ASystemThatDoesNotLoopEmitsOnceThenEndsWhenItsParticlesDie) {
    EmitterFixture f;
    f.fx->looping = false;
    f.fx->bursts = {{0, 4}};
    f.fx->startLifetimeMin = f.fx->startLifetimeMax = 1.5f;
    f.fx->Play();
    f.fx->Simulate(1.0f);
    EXPECT_FALSE(f.fx->isEmitting());
    EXPECT_TRUE(f.fx->isPlaying());
    // A particle does not age in the step that emits it. The burst is therefore 1.0 old after this
    // step, below its lifetime of 1.5, and 1.6 old after the next one, which removes it.
    f.fx->Simulate(1.0f);
    EXPECT_EQ(f.fx->particleCount(), 4);
    f.fx->Simulate(0.6f);
    EXPECT_EQ(f.fx->particleCount(), 0);
    EXPECT_FALSE(f.fx->isPlaying());
    EXPECT_FALSE(f.fx->IsAlive());
}

TEST(ParticleSystem, StopLetsLiveParticlesRunOutAndClearRemovesThem) {
    EmitterFixture f;
    f.fx->emissionRate = 100;
    f.fx->startLifetimeMin = f.fx->startLifetimeMax = 0.5f;
    f.fx->Play();
    f.fx->Simulate(0.1f);
    int live = f.fx->particleCount();
    f.fx->Stop();
    EXPECT_FALSE(f.fx->isPlaying());
    // Emission has ended but ageing goes on: the particles are 0.1 old here and 0.6 after the next
    // step, past their lifetime of 0.5.
    f.fx->Simulate(0.1f);
    EXPECT_EQ(f.fx->particleCount(), live);
    EXPECT_TRUE(f.fx->IsAlive());
    f.fx->Simulate(0.5f);
    EXPECT_EQ(f.fx->particleCount(), 0);

    f.fx->Emit(3);
    f.fx->Clear();
    EXPECT_EQ(f.fx->particleCount(), 0);
}

TEST(ParticleSystem, NeverHoldsMoreThanTheCap) {
    EmitterFixture f;
    f.fx->maxParticles = 7;
    f.fx->bursts = {{0, 50}};
    f.fx->Play();
    f.fx->Simulate(0.1f);
    EXPECT_EQ(f.fx->particleCount(), 7);
}

TEST(ParticleSystem, ParticlesFallUnderGravityFadeAndGrowOverLife) {
    EmitterFixture f;
    f.fx->transform().localPosition = {1, 1, 0};
    f.fx->direction = {1, 0};
    f.fx->startSpeedMin = f.fx->startSpeedMax = 2;
    f.fx->gravity = {0, -10};
    f.fx->startLifetimeMin = f.fx->startLifetimeMax = 1;
    f.fx->startColorA = f.fx->startColorB = {1, 0.5f, 0, 1};
    f.fx->startSizeMin = f.fx->startSizeMax = 0.2f;
    f.fx->sizeOverLifeEnd = 3;
    // Emit works without Play, so exactly one particle exists and its age equals the simulated
    // time.
    f.fx->Emit(1);
    f.fx->Simulate(0.5f);
    const Particle& p = f.fx->particles().at(0);
    // Velocity takes the gravity first, then carries the particle.
    EXPECT_NEAR(p.velocity.x, 2, 1e-5f);
    // Gravity gives -10 * 0.5 = -5, and that new speed moves y from 1 to 1 - 5 * 0.5 = -1.5. At
    // half its life the alpha has halved while green is unchanged, and the size factor is midway
    // between 1 and 3, so 0.2 becomes 0.4.
    EXPECT_NEAR(p.velocity.y, -5, 1e-5f);
    EXPECT_NEAR(p.position.x, 2, 1e-5f);
    EXPECT_NEAR(p.position.y, -1.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 0.4f, 1e-5f);
}

TEST(ParticleSystem, LocalSpaceParticlesMoveWithTheEmitter) {
    EmitterFixture f;
    f.fx->simulateInWorldSpace = false;
    f.fx->startSpeedMin = f.fx->startSpeedMax = 0;
    f.fx->Emit(1);
    f.fx->transform().localPosition = {3, 4, 0};
    Vec3 at = f.fx->WorldPosition(f.fx->particles().at(0));
    EXPECT_EQ(at, (Vec3{3, 4, 0}));
}

TEST(ParticleSystem, RunsInScaledTimeUnlessToldToUseRealTime) {
    EmitterFixture f;
    f.fx->Emit(1);
    f.h.engine.time().timeScale = 0;
    f.h.Frames(10);
    EXPECT_EQ(f.fx->particles().at(0).age, 0);
    f.fx->useUnscaledTime = true;
    f.h.Frames(6, 0.1);
    EXPECT_NEAR(f.fx->particles().at(0).age, 0.6f, 1e-5f);
}

TEST(ParticleSystem, PlaysAfreshEachTimeItsObjectIsActivated) {
    EmitterFixture f;
    f.fx->playOnAwake = true;
    f.fx->emissionRate = 60;
    f.fx->gameObject().SetActive(false);
    f.fx->gameObject().SetActive(true);
    EXPECT_TRUE(f.fx->isPlaying());
    f.h.Frames(30);
    EXPECT_GT(f.fx->particleCount(), 0);
    f.fx->gameObject().SetActive(false);
    f.fx->gameObject().SetActive(true);
    // No frame has run since the reactivation, so the zero count shows that the old particles were
    // dropped.
    EXPECT_EQ(f.fx->particleCount(), 0);
    EXPECT_FLOAT_EQ(f.fx->playbackTime(), 0);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    auto a = RunSeeded(7), b = RunSeeded(7), c = RunSeeded(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, b[i].color);
        // The size check comes first so that a shorter c is never indexed past its end; a missing
        // particle counts as a difference.
        differs = differs || i >= c.size() || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(differs);
}
