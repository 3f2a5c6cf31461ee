#pragma once
// A particle emitter simulated on the CPU with the engine's frame time and
// drawn as camera-facing soft dots. Play starts emission (and the burst),
// Stop ends it (the particles alive finish their lives unless cleared), Emit
// adds particles at once.
//
// Its random draws come from a stream of its own, derived from the engine's
// seeded random source without drawing from it: the same seed replays the
// same particles, and effects never shift the game's own random sequence.

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/services/Random.h"

#include <vector>

namespace Platform {

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    Color startColor{1.0f};

    float life01() const { return lifetime > 0.0f ? Math::Clamp01(age / lifetime) : 1.0f; }
};

enum class EmitterShape { Sphere, Hemisphere, Point };

class ParticleSystem : public Renderer {
public:
    static void DescribeFields(FieldList<ParticleSystem>& f);

    // --- main settings ---------------------------------------------------------
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;  // starts playing when the scene starts
    // Particles live in the world (they stay behind when the emitter moves), or
    // move with the emitter.
    bool worldSpace = true;
    int maxParticles = 256;
    Vector2 startLifetime{1.0f, 1.0f};  // min, max seconds
    Vector2 startSpeed{0.5f, 1.0f};     // min, max units per second
    Vector2 startSize{0.05f, 0.1f};     // min, max world units
    Color startColor{1.0f};
    // Colour and size at the end of a particle's life, as multipliers of its
    // start colour and size; both are reached linearly.
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;
    Vector3 gravity{0.0f};  // world units per second squared
    float drag = 0.0f;      // fraction of speed lost per second

    // --- emission ----------------------------------------------------------------
    float rateOverTime = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles at each Play
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.1f;

    // --- control -------------------------------------------------------------------
    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    // Emitting, or particles still alive after emission ended.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by `seconds`; the engine calls it every frame with the frame time.
    void Simulate(float seconds);

    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // A particle's world position.
    Vector3 WorldPosition(const Particle& p) const;

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Vector3 RandomDirection();
    void Spawn();

    Random random_;
    std::vector<Particle> particles_;
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool emitting_ = false;
};

}  // namespace Platform
