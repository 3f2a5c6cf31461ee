#pragma once
// What the game may ask of the application around it: to quit, to open a web
// address, to vibrate, how long the screen may stay on, how fast to run; and
// what the device tells about its player (less motion wanted). The app loop
// and the backend read and set these; headless runs just record them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Application {
public:
    using URLHandler = std::function<void(const std::string&)>;
    using VibrationHandler = std::function<void(int milliseconds)>;

    // Asks the app loop to stop after the current frame; the game keeps
    // running until the loop reads quitRequested.
    void Quit() { quitRequested = true; }

    // Every address is recorded in order; a backend that can really open
    // addresses installs a handler, which is called as well.
    void OpenURL(std::string url);
    void SetURLHandler(URLHandler handler) { urlHandler_ = std::move(handler); }
    const std::vector<std::string>& OpenedURLs() const { return openedURLs_; }

    // A pulse of the device's vibration motor, where it has one (canVibrate);
    // elsewhere nothing happens. Every pulse asked for is recorded.
    void Vibrate(int milliseconds);
    void SetVibrationHandler(VibrationHandler handler) { vibrationHandler_ = std::move(handler); }
    const std::vector<int>& Vibrations() const { return vibrations_; }

    bool quitRequested = false;
    // Seconds of inactivity before the screen dims, or a SleepTimeout value.
    int sleepTimeout = SleepTimeout::SystemSetting;
    // Frames per second the app loop aims for; -1 lets the platform decide.
    int targetFrameRate = -1;
    // Set by the backend: the device can vibrate, and its player asked the
    // system for less motion on the screen.
    bool canVibrate = false;
    bool prefersReducedMotion = false;
    // Set by the backend, e.g. "headless", so the game can tell where it runs.
    std::string platformName = "headless";
    // The build's version, stored with every analytics event.
#ifdef PLENARA_VERSION
    std::string buildVersion = PLENARA_VERSION;
#else
    std::string buildVersion = "dev";
#endif

private:
    std::vector<std::string> openedURLs_;
    URLHandler urlHandler_;
    std::vector<int> vibrations_;
    VibrationHandler vibrationHandler_;
};

}  // namespace Platform
