#pragma once
// What makes a clip's samples: rendered in order, a slice at a time, into
// interleaved float frames. Every clip the library knows has one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class ClipRenderer {
public:
    virtual ~ClipRenderer() = default;
    // The next `count` frames; past the clip's end, silence.
    virtual void Render(float* interleaved, std::int64_t count) = 0;
};

// A clip the library can make: its shape, and how to render it.
struct ClipInfo {
    std::string name;
    std::string kind;  // what it is for, as the sound docs group it ("footstep", "theme", ...)
    int sampleRate = 48000;
    int channels = 1;
    std::int64_t frames = 0;
    // Meant to loop: its last frame runs on into its first.
    bool seamlessLoop = false;
    // Long clips (music) give their samples back while nothing plays them and
    // render again when played, so memory holds only the music being heard.
    bool keepWhenIdle = true;
    std::function<std::unique_ptr<ClipRenderer>()> makeRenderer;

    float Length() const { return static_cast<float>(frames) / static_cast<float>(sampleRate); }
};

}  // namespace Platform
