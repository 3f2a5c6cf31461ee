/*
 * Simulates an emitter's particles on the CPU. Awake seeds the random stream that Spawn draws
 * from, Start begins play, and Update hands the frame time to Simulate, which ages, moves and
 * removes particles before it spawns new ones. Spawn stores positions in world or emitter space as
 * worldSpace says at that moment, and WorldPosition reads them by the same flag, so switching it
 * while particles live misplaces them.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& f) {
    f.Add("duration", &ParticleSystem::duration);
    f.Add("looping", &ParticleSystem::looping);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("worldSpace", &ParticleSystem::worldSpace);
    f.Add("maxParticles", &ParticleSystem::maxParticles);
    f.Add("startLifetime", &ParticleSystem::startLifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("endColor", &ParticleSystem::endColor);
    f.Add("endSize", &ParticleSystem::endSize);
    f.Add("gravity", &ParticleSystem::gravity);
    f.Add("drag", &ParticleSystem::drag);
    f.Add("rateOverTime", &ParticleSystem::rateOverTime);
    f.Add("burstCount", &ParticleSystem::burstCount);
    f.Add("shapeRadius", &ParticleSystem::shapeRadius);
}

void ParticleSystem::Awake() {
    // A copy of the engine's generator: its state (and so the run's seed)
    // decides the stream, yet the engine's own sequence is left untouched.
    Random derived = engine().random();
    // The product wraps, and its odd factor gives each object id a salt of its own, so two
    // emitters seeded from the same engine state still get different seeds.
    const std::uint64_t salt = gameObject().id() * 0x9e3779b97f4a7c15ULL;
    random_.Seed(derived.NextUInt() ^ salt, salt | 1u);
}

void ParticleSystem::Start() {
    // At scene start rather than creation, so settings made right after
    // adding the component still count.
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime()); }

// Restarts the clock and the debt but keeps particles still alive, so a second Play adds its burst
// to them.
void ParticleSystem::Play() {
    emitting_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

Vector3 ParticleSystem::RandomDirection() {
    // Uniform on the sphere: height uniform in [-1, 1], angle uniform.
    const float y = random_.Range(-1.0f, 1.0f);
    const float angle = random_.Range(0.0f, 2.0f * Math::PI);
    // Radius of the unit sphere's slice at height y: 0.6 gives 0.8. The max keeps rounding from
    // handing sqrt a negative number.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(angle), shape == EmitterShape::Hemisphere ? std::fabs(y) : y, r * std::sin(angle)};
}

void ParticleSystem::Spawn() {
    // A full system drops the request; Simulate does not owe it later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    const Vector3 direction = shape == EmitterShape::Point ? Math::Up : RandomDirection();
    const float radius = shape == EmitterShape::Point ? 0.0f : shapeRadius * random_.Value();
    Vector3 local = direction * radius;
    Vector3 velocity = direction * random_.Range(startSpeed.x, startSpeed.y);
    if (worldSpace) {
        local = transform().TransformPoint(local);
        velocity = transform().TransformDirection(velocity);
    }
    p.position = local;
    p.velocity = velocity;
    p.lifetime = random_.Range(startLifetime.x, startLifetime.y);
    p.startSize = random_.Range(startSize.x, startSize.y);
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0f)) return;
    // Clamped so a long frame stops particles rather than reversing them: drag 4 over 0.5 s would
    // give -1 and becomes 0.
    const float damping = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity = (p.velocity + gravity * seconds) * damping;
        p.position += p.velocity * seconds;
    }
    // Removal comes before emission so that expired particles free their places under maxParticles
    // in the same step.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    if (!emitting_) return;
    playTime_ += seconds;
    if (!looping && playTime_ >= duration) {
        emitting_ = false;
        return;
    }
    // Carries fractions of a particle between frames: at rate 10 and 0.016 s each frame adds 0.16,
    // the seventh reaches 1.12, one particle spawns and 0.12 stays.
    emitDebt_ += rateOverTime * seconds;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * Math::Lerp(Color(1.0f), endColor, p.life01());
}

float ParticleSystem::SizeOf(const Particle& p) const { return p.startSize * Math::Lerp(1.0f, endSize, p.life01()); }

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::ReportState(nlohmann::json& out) const {
    out["playing"] = isPlaying();
    out["particles"] = particleCount();
}

}  // namespace Platform
