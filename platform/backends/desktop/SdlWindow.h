#pragma once
// The desktop window with its OpenGL ES 3.0 context, through SDL2.

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform::Desktop {

struct WindowOptions {
    std::string title = "Plenara";
    int width = 540;  // portrait, as on a phone
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    int samples = 4;
};

class SdlWindow {
public:
    // An open window with a current context, or null with `error` saying why.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    static void* GetProcAddress(const char* name);

    // The size of the drawable area in pixels (larger than the window's size
    // in points on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Window points to drawable pixels.
    float PixelScale() const;
    // Shows the frame just drawn; the first one also shows the window.
    void Swap();
    bool vsync() const { return vsync_; }
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool shown_ = false;
};

}  // namespace Platform::Desktop
