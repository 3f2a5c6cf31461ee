// CPU particles: emission, lifetime, the end of a burst, and runs that replay.

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Steps particle systems through frames of a fixed sixtieth of a second, so that ages, counts and
// falls can be worked out by hand. Each test builds an engine with one system, sets its fields and
// then drives it by direct calls or by running frames. The last test instead compares whole runs,
// made in separate engines from chosen seeds.
constexpr float STEP = 1.0f / 60.0f;

ParticleSystem* MakeSystem(Engine& engine, bool playOnAwake = false) {
    GameObject* o = engine.CreateObject("Sparks");
    auto* p = o->AddComponent<ParticleSystem>();
    // Written after AddComponent has returned, so the decision to start has to be made later than
    // that for the flag to have an effect.
    p->playOnAwake = playOnAwake;
    return p;
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(STEP);
}

}  // namespace

TEST(ParticleSystem, EmitAddsParticlesUpToTheCap) {
    Engine engine;
    ParticleSystem* p = MakeSystem(engine);
    p->maxParticles = 5;
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3);
    // Three are alive and the cap is five, so only two of these ten are added.
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 5);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());  // alive particles count as playing
    // The argument also removes the living particles; a plain Stop() leaves them to live out their
    // time.
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, ABurstPlaysOnceAndItsParticlesDieAtTheEndOfTheirLives) {
    Engine engine;
    ParticleSystem* p = MakeSystem(engine);
    p->looping = false;
    p->duration = 0.1f;
    p->rateOverTime = 0.0f;
    p->burstCount = 20;
    // Equal ends of the range give all twenty the same life, so they die together.
    p->startLifetime = {0.5f, 0.5f};
    Frames(engine, 1);
    EXPECT_EQ(p->particleCount(), 0);  // not playing on awake
    p->Play();
    // The burst comes out inside Play(), before another frame has run.
    EXPECT_EQ(p->particleCount(), 20);
    // Ten frames are about 0.167 s: past the duration of 0.1 s, but well short of the 0.5 s lives.
    Frames(engine, 10);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 20);
    Frames(engine, 25);  // 35 frames > 0.5 s
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, EmitsAtItsRateWhileLoopingAndMovesWithGravity) {
    Engine engine;
    ParticleSystem* p = MakeSystem(engine, true);
    p->rateOverTime = 30.0f;
    p->startLifetime = {10.0f, 10.0f};
    // With no speed and no radius, gravity alone separates the particles, so height depends only
    // on age.
    p->startSpeed = {0.0f, 0.0f};
    p->shapeRadius = 0.0f;
    p->gravity = {0.0f, -2.0f, 0.0f};
    // 60 frames at 30 per second give 30 particles; the tolerance of one covers rounding in the
    // summed steps. None dies, as lives last 10 s.
    Frames(engine, 60);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    EXPECT_TRUE(p->isEmitting());
    // The oldest has fallen about g t^2 / 2 = 1 unit in its second.
    float lowest = 0.0f;
    for (const Particle& particle : p->particles()) lowest = std::min(lowest, particle.position.y);
    EXPECT_NEAR(lowest, -1.0f, 0.06f);
    p->Stop();
    Frames(engine, 10);
    EXPECT_NEAR(p->particleCount(), 30, 1);  // stopped emitting, still alive
}

TEST(ParticleSystem, ColourAndSizeRunFromStartToEndOverALife) {
    Engine engine;
    ParticleSystem* p = MakeSystem(engine);
    p->startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    p->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // A factor on the start size, not a size: halfway through life it is 2, midway from 1 to 3, so
    // 0.2 becomes 0.4.
    p->endSize = 3.0f;
    Particle particle;
    particle.startColor = p->startColor;
    particle.startSize = 0.2f;
    particle.lifetime = 2.0f;
    particle.age = 1.0f;
    EXPECT_NEAR(p->ColorOf(particle).a, 0.5f, 1e-5f);
    EXPECT_NEAR(p->SizeOf(particle), 0.4f, 1e-5f);
}

TEST(ParticleSystem, TheSameSeedReplaysTheSameParticlesWithoutTouchingTheGamesRandomness) {
    auto run = [](std::uint64_t seed, bool withParticles, std::vector<Vector3>& positions) {
        Engine engine;
        engine.random().Seed(seed);
        if (withParticles) {
            ParticleSystem* p = MakeSystem(engine, true);
            p->rateOverTime = 50.0f;
            Frames(engine, 30);
            for (const Particle& particle : p->particles()) positions.push_back(particle.position);
        }
        // The engine's next number shows how far its generator has moved. It must match with and
        // without particles, so they have to draw from a generator of their own that still depends
        // on the seed.
        return engine.random().NextUInt();
    };
    std::vector<Vector3> a;
    std::vector<Vector3> b;
    std::vector<Vector3> other;
    std::vector<Vector3> none;
    const auto drawWith = run(7, true, a);
    run(7, true, b);
    run(8, true, other);
    const auto drawWithout = run(7, false, none);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(drawWith, drawWithout);
}
