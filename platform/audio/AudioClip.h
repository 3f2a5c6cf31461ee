#pragma once
// A piece of sound by name. Scene data refers to clips by name, optionally
// with a length:
//   "footstep-1"                           the clip as the library makes it
//   {"name": "footstep-1", "length": 0.3}  at most this many seconds of it
//   null                                   no clip
// A clip the library does not make is silent, and lasts the length given.
// The engine's AudioClipLibrary turns such a reference into the clip that is
// played. The clip stays a small value: copies are cheap, and sample data,
// once there is any, is meant to be shared between the copies.

#include "platform/core/FieldCodec.h"

#include <string>

namespace Platform {

struct AudioClip {
    std::string name;
    // Seconds at normal pitch; 0 when the data left it to the library.
    float length = 0.0f;

    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

template <>
struct FieldCodec<AudioClip> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, AudioClip& out, FieldContext&);
    static nlohmann::json Write(const AudioClip& clip);
};

}  // namespace Platform
