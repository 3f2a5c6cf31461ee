#pragma once
// The interface's pictures and lettering: the heads-up buttons' icons, drawn
// by code, and the font with the glyphs the game shows.

namespace Platform {
class Engine;
}

namespace Plenara {

// Every character the game's fixed texts show (the cards' lines add theirs,
// LevelCards); only these are baked.
inline constexpr const char* INTERFACE_GLYPHS = "0123456789/ Swipetoalk";
inline constexpr const char* INTERFACE_FONT_FILE = "DejaVuSans-Bold.ttf";

void AddInterfaceArt(Platform::Engine& engine);

}  // namespace Plenara
