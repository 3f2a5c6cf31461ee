// Delayed calls run on a later frame, once, and die with their component.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Adds nothing of its own; it only gives AddComponent a type to create.
struct Delayer : Plenara::ExtendedComponent {};

TEST(ExtendedComponent, DelayCallsOnceOnTheFrameTheTimeIsReached) {
    Engine engine;
    Delayer* d = engine.CreateObject("d")->AddComponent<Delayer>();
    std::vector<std::pair<std::string, std::int64_t>> calls;
    // The inner lambda copies what, since that parameter is gone by the time the call runs, and
    // reads the frame count only when it fires.
    auto record = [&](const char* what) { return [&, what] { calls.emplace_back(what, engine.time().frameCount()); }; };
    d->Delay(0.0f, record("zero"));
    d->Delay(-1.0f, record("negative"));
    d->Delay(0.05f, record("three frames"));
    EXPECT_TRUE(calls.empty());  // never inside Delay itself
    // 0.05 s is three frames of 1/60 s; the remaining frames would expose a second call.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::string, std::int64_t>>{{"zero", 1}, {"negative", 1}, {"three frames", 3}}));
}

TEST(ExtendedComponent, DelayIsDroppedWhenItsObjectGoesAway) {
    // The variants are deactivating the object, destroying it, and stopping its coroutines.
    for (int variant = 0; variant < 3; ++variant) {
        Engine engine;
        GameObject* object = engine.CreateObject("d");
        Delayer* d = object->AddComponent<Delayer>();
        bool called = false;
        // Destruction lands at the end of the frame, so the wait outlasts frame 1.
        d->Delay(0.05f, [&] { called = true; });
        if (variant == 0) object->SetActive(false);
        if (variant == 1) engine.Destroy(*object);
        if (variant == 2) d->StopAllCoroutines();
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
        // Waking the object must not revive the wait. Only variant 0 may touch the pointer here,
        // as variant 1 has destroyed the object.
        if (variant == 0) object->SetActive(true);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
        EXPECT_FALSE(called) << variant;
    }
}

}  // namespace
