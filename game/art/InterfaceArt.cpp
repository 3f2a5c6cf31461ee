#include "game/art/InterfaceArt.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserInterface.h"

#include <cmath>
#include <utility>

namespace Plenara {

using Platform::Icon;
using Platform::IconDisc;
using Platform::IconStroke;
using Platform::Vector2;

namespace {

constexpr float LINE = 0.17f;  // the icons' stroke width, of the icon's half size

IconStroke Line(std::vector<Vector2> points, float width = LINE) {
    IconStroke s;
    s.points = std::move(points);
    s.width = width;
    return s;
}

// A chevron whose point is `tip`, opening back against `direction`.
IconStroke ArrowHead(Vector2 tip, Vector2 direction, float size = 0.32f) {
    const Vector2 d = glm::normalize(direction);
    const Vector2 side{-d.y, d.x};
    return Line({tip - d * size + side * size, tip, tip - d * size - side * size});
}

// An arc with an arrow head at its end; degrees counter-clockwise from the right.
void ArcArrow(Icon& icon, Vector2 center, float radius, float from, float to) {
    std::vector<Vector2> arc = Icon::Arc(center, radius, from, to, 20);
    const Vector2 tip = arc.back();
    const Vector2 direction = tip - arc[arc.size() - 2];
    icon.strokes.push_back(Line(std::move(arc)));
    icon.strokes.push_back(ArrowHead(tip, direction));
}

Icon MenuIcon() {
    Icon icon;
    for (float y : {0.42f, 0.0f, -0.42f}) icon.strokes.push_back(Line({{-0.55f, y}, {0.55f, y}}));
    return icon;
}

Icon RestartIcon() {
    Icon icon;
    ArcArrow(icon, {0.0f, 0.0f}, 0.55f, 150.0f, -150.0f);
    return icon;
}

Icon UndoIcon() {
    Icon icon;
    std::vector<Vector2> hook{{-0.55f, 0.28f}, {0.12f, 0.28f}};
    for (const Vector2& p : Icon::Arc({0.12f, -0.08f}, 0.36f, 90.0f, -90.0f, 14)) hook.push_back(p);
    hook.push_back({-0.25f, -0.44f});
    icon.strokes.push_back(Line(std::move(hook)));
    icon.strokes.push_back(ArrowHead({-0.58f, 0.28f}, {-1.0f, 0.0f}, 0.28f));
    return icon;
}

// A quarter turn of the camera: an arch over the level, its arrow at the turning side.
Icon TurnIcon(bool right) {
    Icon icon;
    const float from = right ? 200.0f : -20.0f;
    const float to = right ? -20.0f : 200.0f;
    ArcArrow(icon, {0.0f, -0.05f}, 0.6f, from, to);
    icon.discs.push_back({{0.0f, -0.05f}, 0.16f, 1.0f});
    return icon;
}

void EyeOutline(Icon& icon) {
    std::vector<Vector2> lids = Icon::Arc({0.0f, -0.55f}, 0.95f, 145.0f, 35.0f, 16);
    std::vector<Vector2> lower = Icon::Arc({0.0f, 0.55f}, 0.95f, -35.0f, -145.0f, 16);
    lids.insert(lids.end(), lower.begin() + 1, lower.end() - 1);
    IconStroke outline = Line(std::move(lids), 0.15f);
    outline.closed = true;
    icon.strokes.push_back(std::move(outline));
}

Icon EyeIcon() {
    Icon icon;
    EyeOutline(icon);
    icon.discs.push_back({{0.0f, 0.0f}, 0.2f, 1.0f});
    return icon;
}

// The free camera switched on: the eye wide open on a lit face. The face
// reaches past the picture's square, over the button around it.
Icon EyeOnIcon() {
    Icon icon;
    icon.discs.push_back({{0.0f, 0.0f}, 1.6f, 0.3f});  // past the picture: the whole button face lights
    EyeOutline(icon);
    icon.discs.push_back({{0.0f, 0.0f}, 0.3f, 1.0f});
    return icon;
}

// The four ways a swipe steps: arrows out along the screen's diagonals.
Icon SwipeHintIcon() {
    Icon icon;
    const float s = 1.0f / std::sqrt(2.0f);
    for (const Vector2 d : {Vector2(s, s), Vector2(-s, s), Vector2(s, -s), Vector2(-s, -s)}) {
        icon.strokes.push_back(Line({d * 0.3f, d * 0.85f}, 0.12f));
        icon.strokes.push_back(ArrowHead(d * 0.88f, d, 0.22f));
    }
    icon.discs.push_back({{0.0f, 0.0f}, 0.14f, 1.0f});
    return icon;
}

}  // namespace

void AddInterfaceArt(Platform::Engine& engine) {
    Platform::IconLibrary& icons = engine.ui().icons();
    icons.Add("Menu", MenuIcon());
    icons.Add("Restart", RestartIcon());
    icons.Add("Undo", UndoIcon());
    icons.Add("RotateLeft", TurnIcon(false));
    icons.Add("RotateRight", TurnIcon(true));
    icons.Add("Eye", EyeIcon());
    icons.Add("EyeOn", EyeOnIcon());
    icons.Add("SwipeHint", SwipeHintIcon());
    engine.ui().fonts().Define(Platform::Text::DEFAULT_FONT, INTERFACE_FONT_FILE, INTERFACE_GLYPHS);
}

}  // namespace Plenara
