// plenara-empty-window: the floor under the game's start. It opens the same
// window with the same GL context as the game (SdlWindow), clears one frame,
// shows it and quits, so timing it beside `plenara --frames 1` shows what
// the game itself adds before its first frame is on screen.

#include "platform/backends/desktop/SdlWindow.h"
#include "platform/backends/gles3/GlesApi.h"

#include <iostream>
#include <string>

int main() {
    std::string error;
    auto window = Platform::Desktop::SdlWindow::Open({}, error);
    if (!window) {
        std::cerr << "plenara-empty-window: " << error << "\n";
        return 1;
    }
    Platform::Gles::Api gl;
    if (std::string missing = gl.Load(&Platform::Desktop::SdlWindow::GetProcAddress); !missing.empty()) {
        std::cerr << "plenara-empty-window: the GL context lacks " << missing << "\n";
        return 1;
    }
    int width = 0;
    int height = 0;
    window->DrawableSize(width, height);
    gl.Viewport(0, 0, width, height);
    gl.ClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->Swap();
    gl.Finish();
    return 0;
}
