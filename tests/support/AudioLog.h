#pragma once
// Reading what the recording audio output heard, for scenario tests.

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <string>

namespace TestSupport {

// How many times a sound started playing (or fading in) since the engine began.
inline int Plays(Platform::Engine& engine, const std::string& name) {
    int count = 0;
    for (const Platform::PlayRecord& record : engine.audio().playLog()) {
        const bool starts = record.kind == Platform::PlayKind::Play || record.kind == Platform::PlayKind::OneShot;
        if (record.name == name && starts) ++count;
    }
    return count;
}

}  // namespace TestSupport
