/*
 * Draws the interface's icons and the cards' pictures as strokes and discs in code, and registers
 * them by name with the engine's icon library. Small helpers make lines, arrow heads, boxes and
 * arrowed paths; one function per picture puts them together on a plane centred on the origin,
 * about one unit to each side, with y upwards. AddInterfaceArt runs them all and also defines the
 * default font with the characters the interface needs. A card's picture is found by the card's
 * name, so the table in CardPicture has to keep up with LevelCards.
 */
#include "game/art/InterfaceArt.h"
#include "game/settings/SettingsRows.h"

#include "game/level/LevelCards.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserInterface.h"

#include <cmath>
#include <map>
#include <string>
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
    // The direction may have any length but zero, which can't be normalised. For a tip at the
    // origin pointing right, size 0.32 puts the two ends at (-0.32, 0.32) and (-0.32, -0.32), so
    // each arm lies at 45 degrees to the shaft.
    const Vector2 d = glm::normalize(direction);
    const Vector2 side{-d.y, d.x};
    return Line({tip - d * size + side * size, tip, tip - d * size - side * size});
}

// An arc with an arrow head at its end; degrees counter-clockwise from the right.
void ArcArrow(Icon& icon, Vector2 center, float radius, float from, float to) {
    std::vector<Vector2> arc = Icon::Arc(center, radius, from, to, 20);
    // Tip and direction are taken before the arc is moved into its stroke, which leaves it empty.
    // The last chord stands in for the tangent, so the arc needs at least two points.
    const Vector2 tip = arc.back();
    const Vector2 direction = tip - arc[arc.size() - 2];
    icon.strokes.push_back(Line(std::move(arc)));
    icon.strokes.push_back(ArrowHead(tip, direction));
}

Icon CloseIcon() {
    Icon icon;
    icon.strokes.push_back({{{-0.7f, -0.7f}, {0.7f, 0.7f}}, 0.2f});
    icon.strokes.push_back({{{-0.7f, 0.7f}, {0.7f, -0.7f}}, 0.2f});
    return icon;
}

Icon MenuIcon() {
    Icon icon;
    for (float y : {0.42f, 0.0f, -0.42f}) icon.strokes.push_back(Line({{-0.55f, y}, {0.55f, y}}));
    return icon;
}

Icon RestartIcon() {
    Icon icon;
    // Runs clockwise over the top through 300 degrees, leaving a gap of 60 degrees on the left,
    // with the arrow at its lower end.
    ArcArrow(icon, {0.0f, 0.0f}, 0.55f, 150.0f, -150.0f);
    return icon;
}

Icon UndoIcon() {
    Icon icon;
    // One stroke in three parts: right along the top, clockwise round a half circle from (0.12,
    // 0.28) to (0.12, -0.44), then back left. The arrow head sits at the stroke's start, so its
    // direction is given by hand.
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
    // Both arcs sweep 220 degrees over the top. Falling angles go clockwise and end on the right;
    // swapping the ends gives the mirror image.
    const float from = right ? 200.0f : -20.0f;
    const float to = right ? -20.0f : 200.0f;
    ArcArrow(icon, {0.0f, -0.05f}, 0.6f, from, to);
    icon.discs.push_back({{0.0f, -0.05f}, 0.16f, 1.0f});
    return icon;
}

void EyeOutline(Icon& icon) {
    // Two arcs of radius 0.95, centred 0.55 below and above the middle, cross at about x = -0.78
    // and 0.78 and reach 0.4 up and down.
    std::vector<Vector2> lids = Icon::Arc({0.0f, -0.55f}, 0.95f, 145.0f, 35.0f, 16);
    std::vector<Vector2> lower = Icon::Arc({0.0f, 0.55f}, 0.95f, -35.0f, -145.0f, 16);
    // The lower arc's end points nearly coincide with the upper one's, so they are left out;
    // closing the outline joins the corners.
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
    // A radius of 1.6 also covers the corners of the square, which lie about 1.41 from the middle.
    icon.discs.push_back({{0.0f, 0.0f}, 1.6f, 0.3f});  // past the picture: the whole button face lights
    EyeOutline(icon);
    icon.discs.push_back({{0.0f, 0.0f}, 0.3f, 1.0f});
    return icon;
}

// The four ways a swipe steps: arrows out along the screen's diagonals.
Icon SwipeHintIcon() {
    Icon icon;
    // Gives the diagonals unit length, so the factors below are true distances from the centre.
    const float s = 1.0f / std::sqrt(2.0f);
    for (const Vector2 d : {Vector2(s, s), Vector2(-s, s), Vector2(s, -s), Vector2(-s, -s)}) {
        icon.strokes.push_back(Line({d * 0.3f, d * 0.85f}, 0.12f));
        // The tip lies a little beyond the shaft's end at 0.85, so the shaft doesn't poke through
        // the point.
        icon.strokes.push_back(ArrowHead(d * 0.88f, d, 0.22f));
    }
    icon.discs.push_back({{0.0f, 0.0f}, 0.14f, 1.0f});
    return icon;
}

// --- the cards' pictures: the level seen from the side, the creature a dot -----------

IconStroke Box(Vector2 center, Vector2 half, float width = 0.1f) {
    // `half` is half the width and height. The corners go round in order, and closing the stroke
    // draws the fourth side.
    IconStroke s = Line({center + Vector2(-half.x, -half.y), center + Vector2(half.x, -half.y),
                         center + Vector2(half.x, half.y), center + Vector2(-half.x, half.y)},
                        width);
    s.closed = true;
    return s;
}

IconDisc Creature(Vector2 at) { return {at, 0.14f, 1.0f}; }

// A path with an arrow head at its end.
void PathArrow(Icon& icon, std::vector<Vector2> path, float width = 0.09f) {
    // Needs at least two points, the last two of them different, since the head takes its
    // direction from the final segment. Both are read before the path is moved away.
    const Vector2 tip = path.back();
    const Vector2 direction = tip - path[path.size() - 2];
    icon.strokes.push_back(Line(std::move(path), width));
    icon.strokes.push_back(ArrowHead(tip, direction, 0.2f));
}

std::vector<Vector2> Joined(std::vector<Vector2> a, const std::vector<Vector2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Icon EdgeCard() {
    Icon icon;
    icon.strokes.push_back(Box({-0.25f, -0.35f}, {0.45f, 0.45f}));
    icon.discs.push_back(Creature({-0.5f, 0.3f}));
    // The arc is centred on the box's top right corner, (-0.25 + 0.45, -0.35 + 0.45) = (0.2, 0.1),
    // so the path keeps 0.2 away from the top and from the side. Move the box and the arc has to
    // move with it. The path carries two heads, one after the bend and one at its lower end.
    PathArrow(icon, Joined({{-0.3f, 0.3f}}, Icon::Arc({0.2f, 0.1f}, 0.2f, 90.0f, 0.0f, 8)));
    icon.strokes.push_back(Line({{0.4f, 0.1f}, {0.4f, -0.45f}}, 0.09f));
    icon.strokes.push_back(ArrowHead({0.4f, -0.5f}, {0.0f, -1.0f}, 0.2f));
    return icon;
}

Icon WallCard() {
    Icon icon;
    icon.strokes.push_back(Line({{-0.9f, -0.55f}, {0.3f, -0.55f}}, 0.1f));
    icon.strokes.push_back(Box({0.55f, -0.05f}, {0.25f, 0.6f}));
    icon.discs.push_back(Creature({-0.6f, -0.35f}));
    // The arc bends upwards from the floor and ends at x = 0.3, the wall's left side (0.55 -
    // 0.25), where the next stroke carries on straight up.
    PathArrow(icon, Joined({{-0.4f, -0.35f}}, Icon::Arc({0.1f, -0.15f}, 0.2f, -90.0f, 0.0f, 8)));
    icon.strokes.push_back(Line({{0.3f, -0.15f}, {0.3f, 0.4f}}, 0.09f));
    icon.strokes.push_back(ArrowHead({0.3f, 0.45f}, {0.0f, 1.0f}, 0.2f));
    return icon;
}

Icon UndersideCard() {
    Icon icon;
    icon.strokes.push_back(Box({-0.1f, 0.0f}, {0.6f, 0.2f}));
    icon.discs.push_back(Creature({-0.35f, 0.36f}));
    // A half circle round the middle of the slab's right end, at x = -0.1 + 0.6 = 0.5, takes the
    // path from 0.36 above the slab to 0.36 below it, and the next stroke leads back to the left.
    PathArrow(icon, Joined({{-0.15f, 0.36f}, {0.5f, 0.36f}}, Icon::Arc({0.5f, 0.0f}, 0.36f, 90.0f, -90.0f, 12)));
    icon.strokes.push_back(Line({{0.5f, -0.36f}, {-0.2f, -0.36f}}, 0.09f));
    icon.strokes.push_back(ArrowHead({-0.25f, -0.36f}, {-1.0f, 0.0f}, 0.2f));
    return icon;
}

Icon DropCard() {
    Icon icon;
    icon.strokes.push_back(Box({-0.55f, -0.05f}, {0.3f, 0.3f}));
    icon.strokes.push_back(Box({0.45f, -0.65f}, {0.4f, 0.2f}));
    icon.discs.push_back(Creature({-0.6f, 0.4f}));
    PathArrow(icon, {{-0.4f, 0.4f}, {0.1f, 0.4f}, {0.2f, 0.3f}, {0.3f, -0.3f}});
    // The ring is centred just above the lower block's top at y = -0.45, and the path ends inside
    // it. It is thinner and fainter than the other strokes, so the path stands out.
    IconStroke ring = Line(Icon::Arc({0.45f, -0.35f}, 0.22f, 0.0f, 360.0f, 20), 0.06f);
    ring.opacity = 0.7f;
    icon.strokes.push_back(ring);
    return icon;
}

Icon VoidCard() {
    Icon icon;
    icon.strokes.push_back(Box({-0.45f, -0.05f}, {0.35f, 0.3f}));
    icon.discs.push_back(Creature({-0.55f, 0.4f}));
    PathArrow(icon, {{-0.35f, 0.4f}, {0.2f, 0.4f}, {0.35f, 0.25f}, {0.4f, -0.2f}});
    // The slope's sign swaps the heights of the two ends, so the two passes draw the strokes of a
    // cross centred on (0.425, -0.5), just below the arrow.
    for (float slope : {-1.0f, 1.0f}) {
        icon.strokes.push_back(Line({{0.25f, -0.5f - slope * 0.18f}, {0.6f, -0.5f + slope * 0.18f}}, 0.11f));
    }
    return icon;
}

Icon TwistCard() {
    Icon icon;
    icon.strokes.push_back(Box({-0.6f, -0.3f}, {0.3f, 0.3f}));
    icon.strokes.push_back(Box({0.6f, -0.3f}, {0.3f, 0.3f}));
    icon.discs.push_back(Creature({-0.6f, 0.15f}));
    // The arc rises over the gap between the boxes and comes down over the right one.
    PathArrow(icon, Icon::Arc({0.0f, -0.3f}, 0.55f, 140.0f, 10.0f, 14));
    return icon;
}

Icon StairsCard() {
    Icon icon;
    icon.strokes.push_back(
        Line({{-0.85f, 0.45f}, {-0.4f, 0.45f}, {-0.4f, 0.0f}, {0.05f, 0.0f}, {0.05f, -0.45f}, {0.85f, -0.45f}}, 0.1f));
    icon.discs.push_back(Creature({-0.65f, 0.65f}));
    PathArrow(icon, {{-0.45f, 0.65f}, {-0.2f, 0.4f}, {0.2f, -0.05f}, {0.45f, -0.25f}});
    return icon;
}

// The turning tread's arrow as it lies on the tread, seen from above.
Icon HalfStepCard() {
    Icon icon;
    icon.strokes.push_back(Box({0.0f, 0.0f}, {0.75f, 0.75f}, 0.07f));
    // The arc starts at (-0.3, 0), where the straight part ends, and heads upwards as that part
    // does, so the join shows no kink. It finishes at (0.1, 0.4), pointing right.
    PathArrow(icon, Joined({{-0.3f, -0.55f}, {-0.3f, 0.0f}}, Icon::Arc({0.1f, 0.0f}, 0.4f, 180.0f, 90.0f, 8)), 0.14f);
    return icon;
}

Icon WalkThroughCard() {
    Icon icon;
    for (float x : {-0.6f, 0.0f, 0.6f}) {
        icon.strokes.push_back(Box({x, -0.45f}, {0.27f, 0.12f}, 0.07f));
        icon.strokes.push_back(Line({{x - 0.12f, -0.5f}, {x + 0.02f, -0.4f}}, 0.05f));
    }
    icon.discs.push_back(Creature({-0.6f, -0.12f}));
    // The path stays level and runs over all three slabs, past the right one.
    PathArrow(icon, {{-0.4f, -0.12f}, {0.85f, -0.12f}});
    for (float y : {0.15f, 0.3f}) icon.strokes.push_back(Line({{-0.75f, y}, {-0.35f, y}}, 0.05f));
    return icon;
}

Icon BoxCard() {
    Icon icon;
    icon.strokes.push_back(Line({{-0.9f, -0.45f}, {0.9f, -0.45f}}, 0.08f));
    icon.discs.push_back(Creature({-0.6f, -0.25f}));
    icon.strokes.push_back(Box({0.25f, -0.1f}, {0.3f, 0.3f}));
    PathArrow(icon, {{0.05f, 0.45f}, {0.75f, 0.45f}});
    return icon;
}

// The creature on a wall, its down sideways, and the box falling the same way.
Icon BoxGravityCard() {
    Icon icon;
    icon.strokes.push_back(Line({{-0.8f, -0.8f}, {-0.8f, 0.8f}}, 0.1f));
    icon.discs.push_back(Creature({-0.6f, 0.45f}));
    icon.strokes.push_back(Box({0.05f, -0.3f}, {0.22f, 0.22f}));
    // The same pull on each: towards the wall the creature stands on.
    PathArrow(icon, {{0.3f, 0.45f}, {-0.38f, 0.45f}});
    PathArrow(icon, {{0.9f, -0.3f}, {0.35f, -0.3f}});
    return icon;
}

Icon FlipCard() {
    Icon icon;
    icon.strokes.push_back(Line({{-0.85f, -0.6f}, {0.85f, -0.6f}}, 0.1f));
    icon.strokes.push_back(Line({{-0.85f, 0.6f}, {0.85f, 0.6f}}, 0.1f));
    icon.strokes.push_back(Line({{-0.2f, -0.5f}, {0.2f, -0.5f}}, 0.07f));
    icon.discs.push_back(Creature({-0.5f, -0.4f}));
    // Runs counter-clockwise round the right side, from (-0.21, -0.36) by the lower line to (0.21,
    // 0.36) by the upper one.
    PathArrow(icon, Icon::Arc({0.0f, 0.0f}, 0.42f, -120.0f, 60.0f, 14));
    return icon;
}

Icon FreeCameraCard() {
    Icon icon;
    EyeOutline(icon);
    icon.discs.push_back({{0.0f, 0.0f}, 0.2f, 1.0f});
    // A radius of 0.85 keeps the arrow clear of the eye, whose lower lid reaches only 0.4 down.
    PathArrow(icon, Icon::Arc({0.0f, 0.0f}, 0.85f, 200.0f, 340.0f, 16), 0.07f);
    return icon;
}

Icon CardPicture(const std::string& name) {
    // The table holds functions, so a picture is drawn only when its name is asked for.
    static const std::map<std::string, Icon (*)()> PICTURES = {
        {"edge", EdgeCard},
        {"wall", WallCard},
        {"underside", UndersideCard},
        {"drop", DropCard},
        {"void", VoidCard},
        {"twist", TwistCard},
        {"stairs", StairsCard},
        {"halfstep", HalfStepCard},
        {"walkthrough", WalkThroughCard},
        {"box", BoxCard},
        {"boxgravity", BoxGravityCard},
        {"flip", FlipCard},
        {"freecamera", FreeCameraCard},
    };
    const auto found = PICTURES.find(name);
    // A name that isn't in the table gives an empty icon and no error, so a new card without an
    // entry here shows no picture.
    return found != PICTURES.end() ? found->second() : Icon{};
}

// Every character the interface writes: the level numbers, the map's "13/50",
// the swipe hint, the cards' lines and the settings panel.
std::string InterfaceGlyphs() {
    // Characters may appear more than once, as the parts are simply strung together. The cards'
    // lines are taken from the cards themselves, so a reworded card brings its new characters
    // along.
    std::string glyphs = INTERFACE_GLYPHS;
    glyphs += SettingsGlyphs();
    for (const LevelCards::Card& card : LevelCards::CARDS) glyphs += card.line;
    return glyphs;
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
    icons.Add("Close", CloseIcon());
    // Goes through the same card list as the glyphs do. The key comes from LevelCards::Picture, so
    // whoever looks up a card's icon has to build the name the same way.
    for (const LevelCards::Card& card : LevelCards::CARDS)
        icons.Add(LevelCards::Picture(card.name), CardPicture(card.name));
    engine.ui().fonts().Define(Platform::Text::DEFAULT_FONT, INTERFACE_FONT_FILE, InterfaceGlyphs());
}

}  // namespace Plenara
