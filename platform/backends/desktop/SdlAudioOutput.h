#pragma once
// Sound out of the desktop's audio device: SDL's audio thread pulls float
// stereo at 48 kHz from the engine's mixer, and in the time left over renders
// clips ahead. The main thread never touches the mixer; it only queues
// commands. Without a device the game goes on silent, after one log line.

#include <SDL.h>

#include <string>

namespace Platform {
class Mixer;
}

namespace Platform::Desktop {

class SdlAudioOutput {
public:
    static constexpr int BUFFER_FRAMES = 1024;  // about 21 ms a callback
    // Slices of clip rendering each callback may do after mixing.
    static constexpr int RENDER_AHEAD_CHUNKS = 2;

    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() { Close(); }

    // Starts pulling from the mixer; "" or why there is no sound.
    std::string Open(Mixer& mixer);
    // Stops the device; after this no thread touches the mixer.
    void Close();
    bool isOpen() const { return device_ != 0; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
};

}  // namespace Platform::Desktop
