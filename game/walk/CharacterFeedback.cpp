/*
 * Keeps a bounded log of feedback events for each engine, which can be written out as JSON, and
 * computes the lean and fade curves from elapsed time or distance alone.
 */
#include "game/walk/CharacterFeedback.h"

#include "game/anim/Easing.h"
#include "platform/core/Engine.h"

#include <cmath>

namespace Plenara {

namespace Math = Platform::Math;

const char* FeedbackKindName(FeedbackKind kind) {
    switch (kind) {
        case FeedbackKind::refused:
            return "refused";
        case FeedbackKind::wall:
            return "wall";
        case FeedbackKind::voidFall:
            return "void";
    }
    return "refused";
}

FeedbackLog& FeedbackLog::Of(Platform::Engine& engine) { return engine.Owned<FeedbackLog>(); }

void FeedbackLog::Add(const FeedbackEvent& event) {
    // At the cap the oldest event is evicted and counted, so the latest 10000 remain.
    if (events_.size() >= MAX_EVENTS) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(event);
}

nlohmann::json FeedbackLog::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const FeedbackEvent& event : events_) {
        // Rounded for the output only; the stored event keeps its exact direction.
        const Platform::Vector3 d = Math::RoundHalfEven(event.direction);
        list.push_back(
            {{"frame", event.frame}, {"kind", FeedbackKindName(event.kind)}, {"direction", {d.x, d.y, d.z}}});
    }
    return list;
}

namespace FeedbackPose {

float LeanDegrees(float time) {
    // Written negated so that NaN also gives 0.
    if (!(time > 0.0f) || time >= LEAN_SECONDS) return 0.0f;
    // Half a sine wave: 22 degrees at 0.1 s, about 15.6 at 0.05 s.
    return LEAN_DEGREES * std::sin(Math::PI * time / LEAN_SECONDS);
}

// A drop of 0.45 gives 0.5; from 0.9 on it stays 0.
float VoidFadeOut(float fallen) { return 1.0f - Math::Clamp01(fallen / VOID_FADE_DISTANCE); }

float FadeBack(float time) { return Easing::Quadratic::Out(Math::Clamp01(time / FADE_BACK_SECONDS)); }

}  // namespace FeedbackPose

}  // namespace Plenara
