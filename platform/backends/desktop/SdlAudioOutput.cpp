/*
 * Lets SDL's audio thread pull sound from the mixer through a static callback that gets this
 * object as its user data. Open stores the mixer before it opens the device, because the callback
 * uses that pointer without a check. Close undoes the steps in reverse and can follow an Open that
 * stopped halfway.
 */
#include "platform/backends/desktop/SdlAudioOutput.h"

#include "platform/audio/Mixer.h"

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Platform::Desktop {

namespace {

// The sound libraries under SDL print their own complaints while SDL probes
// for a device; what went wrong reaches the game's log through SDL instead,
// as one line.
class QuietStandardError {
public:
    QuietStandardError() {
#if defined(__linux__)
        // Descriptor 2 belongs to the whole process, so a duplicate is kept to put it back. If the
        // duplicate fails, nothing is redirected and the destructor has nothing to restore.
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStandardError() {
#if defined(__linux__)
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::string SdlAudioOutput::Open(Mixer& mixer) {
    // A second call while open succeeds and keeps the first mixer.
    if (device_ != 0) return {};
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    subsystem_ = true;
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = Mixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        // The text is copied before Close, whose SDL calls could replace it.
        std::string error = SDL_GetError();
        Close();
        return error.empty() ? "no audio device" : error;
    }
    // SDL opens devices paused, so callbacks start here.
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void SdlAudioOutput::Close() {
    // SDL waits for a running callback to finish here, so mixer_ can be cleared afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    mixer_ = nullptr;
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // A stereo frame takes 8 bytes: 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    output->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    output->mixer_->RenderAhead(RENDER_AHEAD_CHUNKS);
}

}  // namespace Platform::Desktop
