/*
 * Builds the look of the map, its buttons, the intro and the glows from materials, sprites, line
 * strokes and particle settings, all set up in code. Awake reads the part once and hands the work
 * to a short-lived MapDresser, whose public methods each dress one kind of scene or template. They
 * find objects by name or by component, hang the art on them through the free helpers above the
 * class, and pass over objects that are absent. Most materials come from the engine's library and
 * are shared by name, so a change to one shows on everything that uses it.
 */
#include "game/art/MapArt.h"

#include "game/art/LevelArt.h"
#include "game/map/IntroStar.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelectionUI.h"
#include "game/map/LevelSelector.h"
#include "game/map/Star.h"
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

#include <map>
#include <memory>
#include <vector>

namespace Plenara {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Material;
using Platform::ParticleSystem;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

// Colours are red, green, blue and alpha from 0 to 1. The node core, line, star and dust colours
// go on materials whose sprites stay white. The others below tint single sprites, strokes or
// particles, so that several tints can share one white or glow material.
constexpr Color NODE_CORE{0.92f, 0.90f, 1.0f, 0.28f};
constexpr Color LINE{0.86f, 0.80f, 1.0f, 0.55f};
constexpr Color STAR{1.0f, 0.93f, 0.78f, 0.55f};
constexpr Color DUST{0.75f, 0.72f, 1.0f, 0.16f};
constexpr Color SPARK{1.0f, 0.90f, 0.62f, 0.95f};
constexpr Color LILAC{0.78f, 0.66f, 1.0f, 0.8f};
constexpr Color BUTTON_PLATE{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color BUTTON_INK{0.95f, 0.93f, 1.0f, 1.0f};
constexpr Color LOGO_GLOW{0.55f, 0.45f, 1.0f, 0.30f};
constexpr Color WARM_LIGHT{1.0f, 0.86f, 0.62f, 0.35f};
constexpr Color GROUND_LIGHT{0.55f, 0.50f, 0.95f, 0.30f};
constexpr Color BACKDROP{0.35f, 0.25f, 0.75f, 0.22f};
constexpr Color INTRO_SKY_TOP{0.020f, 0.012f, 0.060f, 1.0f};
constexpr Color INTRO_SKY_MIDDLE{0.040f, 0.022f, 0.110f, 1.0f};
constexpr Color INTRO_SKY_BOTTOM{0.070f, 0.040f, 0.150f, 1.0f};
// A fixed number spread over the whole dust box, so a larger map shows the same motes further
// apart rather than more of them.
constexpr int DUST_COUNT = 140;
constexpr int INTRO_STAR_COUNT = 70;
// The art's own sequence, so the scenery never shifts the game's random draws.
constexpr std::uint64_t SCENERY_SEED = 0x6d6170u;

// Blend, colour and shape are set again on each call, so a library material that something else
// has changed starts from these values. Two looks under one name would overwrite each other, so
// each look needs a name of its own.
std::shared_ptr<Material> ShapeMaterial(Platform::MaterialLibrary& library, const std::string& name,
                                        Platform::BlendMode blend, const Color& color, SpriteShape particleShape) {
    auto m = library.GetOrCreate(name, "Shape");
    m->SetBlend(blend);
    m->SetColor(color);
    m->SetFloat("_Shape", static_cast<float>(static_cast<int>(particleShape)));
    return m;
}

// Adds a renderer without looking for one already on the object; Nodes and Ring make that check
// before they call. The tint belongs to this sprite alone, while the material may be shared with
// others. With billboard left false the sprite keeps its object's rotation, which the intro's
// ground light relies on.
SpriteRenderer* Sprite(GameObject& object, std::shared_ptr<Material> material, SpriteShape shape, Vector2 size,
                       const Color& color = Color{1.0f}, bool billboard = false) {
    auto* sprite = object.AddComponent<SpriteRenderer>();
    sprite->SetSharedMaterial(std::move(material));
    sprite->shape = shape;
    sprite->size = size;
    sprite->color = color;
    sprite->billboard = billboard;
    return sprite;
}

// The position is local to the parent. Names need not be unique: strokes, motes and stars are made
// many times over under the same name.
GameObject* Child(Platform::Engine& engine, Transform& parent, const std::string& name, const Vector3& at = {}) {
    GameObject* object = engine.CreateObject(name, &parent);
    object->transform().SetLocalPosition(at);
    return object;
}

// Searches depth first and tests an object before its children, so the root itself can be the
// answer. When names repeat, the first one in child order wins. Returns null when nothing matches,
// which the callers test for.
GameObject* FindBelow(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (Transform* child : root.children()) {
        if (GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// A polyline drawn in the object's own space, so it moves with its object.
void Strokes(Platform::Engine& engine, Transform& parent, const std::shared_ptr<Material>& material,
             const std::vector<std::vector<Vector3>>& lines, float width, const Color& color) {
    // A line renderer joins all its points, so each separate stroke needs a child object with its
    // own. The logo's seven letters make eleven of them: one each for P, L and N, two each for E,
    // R and both As.
    for (const auto& points : lines) {
        auto* line = Child(engine, parent, "Stroke")->AddComponent<Platform::LineRenderer>();
        line->SetSharedMaterial(material);
        line->useWorldSpace = false;
        line->SetWidth(width);
        line->startColor = line->endColor = color;
        line->SetPositions(points);
    }
}

// The map's few letters as strokes on a grid four wide and six tall, drawn
// as lines in the world (the interface's font lives on canvases only).
const std::map<char, std::vector<std::vector<Vector2>>>& Glyphs() {
    // Built on the first call and kept. Each inner list is one unbroken pen stroke, with y running
    // upwards from the baseline. The crossbar of the A ends at 0.7 and 3.3 because its legs, which
    // run from 0 to 2 and from 4 to 2 over a height of 6, are about there at height 2.
    static const std::map<char, std::vector<std::vector<Vector2>>> glyphs = {
        {'P', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
        {'L', {{{0, 6}, {0, 0}, {4, 0}}}},
        {'E', {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}}},
        {'N', {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}},
        {'A', {{{0, 0}, {2, 6}, {4, 0}}, {{0.7f, 2}, {3.3f, 2}}}},
        {'R', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{2, 3}, {4, 0}}}},
        {'F', {{{4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {3, 3}}}},
        {'T', {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}}},
    };
    return glyphs;
}

// A line of those letters, centred on the object, capitals `capHeight` tall.
std::vector<std::vector<Vector3>> Lettering(const std::string& text, float capHeight) {
    // The step from one letter to the next in grid units: four for the letter and 1.6 for the gap
    // after it.
    constexpr float ADVANCE = 5.6f;
    const float scale = capHeight / 6.0f;
    // The gap after the last letter is taken off again, or the text would sit left of centre.
    // PLENARA at 0.55 tall has a scale of about 0.092 and spans (7 * 5.6 - 1.6) * 0.092, about
    // 3.45, so its first letter starts near -1.72.
    const float width = (static_cast<float>(text.size()) * ADVANCE - (ADVANCE - 4.0f)) * scale;
    std::vector<std::vector<Vector3>> lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto glyph = Glyphs().find(text[i]);
        // A character with no glyph draws nothing but still takes up its step, because the left
        // edge comes from the index in the text. A space therefore works as a gap.
        if (glyph == Glyphs().end()) continue;
        const float left = static_cast<float>(i) * ADVANCE * scale - width * 0.5f;
        for (const auto& stroke : glyph->second) {
            std::vector<Vector3> points;
            // Taking 3 from y puts the middle of the six-unit letter on the object's origin. The
            // small z offset keeps the strokes out of the plane of the plate behind them.
            for (const Vector2& p : stroke) points.push_back({left + p.x * scale, (p.y - 3.0f) * scale, -0.01f});
            lines.push_back(std::move(points));
        }
    }
    return lines;
}

// Angles run anticlockwise from +x. Both ends are included, so the result has one point more than
// there are segments, and a sweep of 360 degrees closes on its own start. The number of segments
// divides, so it must be at least 1. The centre's z is kept, with the small offset added to it.
std::vector<Vector3> Arc(const Vector3& centre, float radius, float fromDegrees, float toDegrees, int segments) {
    std::vector<Vector3> points;
    for (int i = 0; i <= segments; ++i) {
        const float a = Math::Deg2Rad * Math::LerpUnclamped(fromDegrees, toDegrees,
                                                            static_cast<float>(i) / static_cast<float>(segments));
        points.push_back(centre + Vector3{std::cos(a) * radius, std::sin(a) * radius, -0.01f});
    }
    return points;
}

// A ring with six teeth round a hole, in the speaker's line width.
std::vector<std::vector<Vector3>> GearIcon() {
    constexpr int TEETH = 6;
    constexpr float INNER = 0.13f;
    constexpr float OUTER = 0.2f;
    // Each tooth takes up 60 degrees. The first has its top from -12 to 12 and its valley from 20
    // to 40, and the next top starts at 48, so both flanks slope over 8 degrees. That gives 24
    // points, and the first is repeated to close the rim.
    std::vector<Vector3> rim;
    for (int i = 0; i < TEETH; ++i) {
        const float a = 360.0f / TEETH * static_cast<float>(i);
        // A tooth's top, then the valley to the next one.
        for (const auto& [degrees, radius] : {std::pair{a - 12.0f, OUTER}, std::pair{a + 12.0f, OUTER},
                                              std::pair{a + 20.0f, INNER}, std::pair{a + 40.0f, INNER}}) {
            const float r = Math::Deg2Rad * degrees;
            rim.push_back({std::cos(r) * radius, std::sin(r) * radius, -0.01f});
        }
    }
    // The rim is an open polyline until its first point is repeated at the end.
    rim.push_back(rim.front());
    return {rim, Arc(Vector3{0.0f}, 0.055f, 0.0f, 360.0f, 12)};
}

// The body is a closed outline that ends on its first point, and the two arcs are sound waves
// around the middle of the cone's wide edge. The cone's z is zero here because Arc adds the same
// offset that the outline's points spell out.
std::vector<std::vector<Vector3>> SpeakerIcon() {
    const Vector3 cone{0.02f, 0.0f, 0.0f};
    return {
        {{-0.2f, -0.07f, -0.01f},
         {-0.1f, -0.07f, -0.01f},
         {0.02f, -0.17f, -0.01f},
         {0.02f, 0.17f, -0.01f},
         {-0.1f, 0.07f, -0.01f},
         {-0.2f, 0.07f, -0.01f},
         {-0.2f, -0.07f, -0.01f}},
        Arc(cone, 0.1f, -45.0f, 45.0f, 6),
        Arc(cone, 0.19f, -50.0f, 50.0f, 8),
    };
}

// The defaults describe an emitter that neither loops nor starts by itself and sends nothing out:
// rate and burst are both zero. Each use names only what differs, in the order of the fields, as
// designated initialisers require.
struct Emission {
    bool playOnAwake = false;
    bool looping = false;
    bool worldSpace = true;
    float rate = 0.0f;
    int burst = 0;
    float radius = 0.1f;
    Vector2 lifetime{1.0f, 1.0f};
    Vector2 speed{0.5f, 1.0f};
    Vector2 size{0.05f, 0.1f};
    Color color{1.0f};
    float endSize = 1.0f;
    float drag = 0.0f;
    Vector3 gravity{0.0f};
    int maxParticles = 256;
};

// Takes over a particle system the object already has and adds one only if there is none. Every
// setting in Emission is written, including those left at their defaults, so earlier values of
// those settings do not survive.
void Emitter(GameObject& object, const std::shared_ptr<Material>& material, const Emission& e) {
    auto* p = object.GetComponent<ParticleSystem>();
    if (!p) p = object.AddComponent<ParticleSystem>();
    p->SetSharedMaterial(material);
    p->playOnAwake = e.playOnAwake;
    p->looping = e.looping;
    p->worldSpace = e.worldSpace;
    // An emitter that does not loop gets a short window of a tenth of a second, as its particles
    // come from a burst and not from a rate over time.
    p->duration = e.looping ? 1.0f : 0.1f;
    p->rateOverTime = e.rate;
    p->burstCount = e.burst;
    p->shapeRadius = e.radius;
    p->startLifetime = e.lifetime;
    p->startSpeed = e.speed;
    p->startSize = e.size;
    p->startColor = e.color;
    p->endSize = e.endSize;
    p->drag = e.drag;
    p->gravity = e.gravity;
    p->maxParticles = e.maxParticles;
}

// Holds references to the engine and the root, so it must not outlive the Awake call that makes
// it. What lasts is the objects, components and materials it leaves behind. The random sequence
// starts from the same seed in each dresser, so the scenery comes out alike on each visit.
class MapDresser {
public:
    MapDresser(Platform::Engine& engine, Transform& root)
        : engine_(engine), root_(root), glow_(LevelMaterials::In(engine.materials()).glow), scenery_(SCENERY_SEED) {}

    void Map() {
        auto& library = engine_.materials();
        auto sky = library.GetOrCreate("Map Sky", "Sky");
        sky->SetColor("_Color1", LevelSelectionController::COLOR1);
        sky->SetColor("_Color2", LevelSelectionController::COLOR2);
        sky->SetColor("_Color3", LevelSelectionController::COLOR3);
        engine_.renderSettings().SetSkybox(sky);
        Nodes();
        // Nodes, rings and stars are looked up by component through the engine, not below the root
        // as the buttons and the intro's objects are.
        for (auto* controller : engine_.FindObjectsOfType<LevelSelectionController>(true)) {
            if (Transform* ring = controller->transform().Find("LevelSelectionIndicator")) Ring(ring->gameObject());
        }
        MapParticles();
        auto star = ShapeMaterial(library, "Map Star", Platform::BlendMode::Additive, STAR, SpriteShape::Diamond);
        for (Star* s : engine_.FindObjectsOfType<Star>(true)) {
            Sprite(s->gameObject(), star, SpriteShape::Diamond, Vector2{0.32f, 0.5f});
        }
        Dust();
    }

    void Buttons() {
        for (const char* name : {"Logo", "Settings", "Audio", "Facebook", "Twitter"}) {
            if (GameObject* object = FindBelow(root_, name)) Button(*object);
        }
    }

    // The sky is set whatever the scene holds, while each later piece depends on finding its
    // object. Both light holders are looked for below the character, so without a character
    // neither gets its glow.
    void Intro() {
        auto sky = engine_.materials().GetOrCreate("Intro Sky", "Sky");
        sky->SetColor("_Color1", INTRO_SKY_TOP);
        sky->SetColor("_Color2", INTRO_SKY_MIDDLE);
        sky->SetColor("_Color3", INTRO_SKY_BOTTOM);
        engine_.renderSettings().SetSkybox(sky);
        if (GameObject* character = FindBelow(root_, "Character")) {
            LevelArt::DressCreature(engine_, *character);
            if (GameObject* lights = FindBelow(character->transform(), "PlayerLights"))
                Sprite(*Child(engine_, lights->transform(), "Warm", {0.0f, 0.45f, 0.0f}), glow_, SpriteShape::Glow,
                       Vector2{2.6f}, WARM_LIGHT, true);
            if (GameObject* lights = FindBelow(character->transform(), "GlobalLights")) {
                GameObject* ground = Child(engine_, lights->transform(), "Ground", {0.0f, -0.02f, 0.0f});
                // A quarter turn about the x axis lays the sprite flat as a pool of light on the
                // floor. It must not be a billboard, or it would turn to the camera; the backdrop
                // and the warm light are meant to.
                ground->transform().SetLocalRotation(Math::AngleAxis(90.0f, Math::Right));
                Sprite(*ground, glow_, SpriteShape::Glow, Vector2{7.0f}, GROUND_LIGHT);
                Sprite(*Child(engine_, lights->transform(), "Backdrop", {0.0f, 3.0f, -14.0f}), glow_, SpriteShape::Glow,
                       Vector2{30.0f}, BACKDROP, true);
            }
        }
        // Rate and burst stay at zero, so this gives the sparkles their look but no emission of
        // their own.
        if (GameObject* sparkles = FindBelow(root_, "IntroParticles"))
            Emitter(*sparkles, glow_,
                    {.lifetime = {0.5f, 1.1f},
                     .speed = {0.1f, 0.5f},
                     .size = {0.15f, 0.35f},
                     .color = SPARK,
                     .drag = 1.0f});
        IntroStars();
    }

    void Glow(float size, const Color& color) {
        Sprite(root_.gameObject(), glow_, SpriteShape::Glow, Vector2{size}, color, true);
    }

private:
    void Nodes() {
        auto& library = engine_.materials();
        auto node = ShapeMaterial(library, "Map Node", Platform::BlendMode::Additive, Color{1.0f}, SpriteShape::Glow);
        auto core =
            ShapeMaterial(library, "Map Node Core", Platform::BlendMode::Transparent, NODE_CORE, SpriteShape::Disc);
        auto line = ShapeMaterial(library, "Map Line", Platform::BlendMode::Additive, LINE, SpriteShape::Disc);
        for (LevelSelector* selector : engine_.FindObjectsOfType<LevelSelector>(true)) {
            GameObject& object = selector->gameObject();
            // A node that already has a renderer keeps it and gets no glow sprite. The core below
            // is added either way, on a child of its own, so it moves with the node and can have
            // its own material and size.
            if (!object.GetComponent<Platform::Renderer>()) Sprite(object, node, SpriteShape::Glow, Vector2{1.7f});
            Sprite(*Child(engine_, object.transform(), "Core", {0.0f, 0.0f, -0.01f}), core, SpriteShape::Disc,
                   Vector2{0.34f});
            // Must be in place before the selector draws its connections with it, which is why the
            // dressing has to run ahead of the selectors.
            selector->lineRendererMaterial = line;
        }
    }

    void Ring(GameObject& ring) {
        // An indicator that comes with a renderer keeps its own look.
        if (ring.GetComponent<Platform::Renderer>()) return;
        auto m = ShapeMaterial(engine_.materials(), "Map Ring", Platform::BlendMode::Additive, Color{1.0f},
                               SpriteShape::Ring);
        Sprite(ring, m, SpriteShape::Ring, Vector2{1.0f});
    }

    void MapParticles() {
        // Only the first entry starts by itself. Particle limits have to cover what can be alive
        // at once: the third entry makes 40 a second that live up to 5 seconds, about 200 against
        // its limit of 400, and the last one's burst of 260 would not fit the default of 256.
        const Emission settings[] = {
            {.playOnAwake = true,
             .looping = true,
             .rate = 5.0f,
             .radius = 0.35f,
             .lifetime = {1.0f, 2.0f},
             .speed = {0.05f, 0.25f},
             .size = {0.06f, 0.14f},
             .color = SPARK,
             .maxParticles = 128},
            {.burst = 70,
             .radius = 0.2f,
             .lifetime = {0.5f, 1.3f},
             .speed = {1.0f, 3.2f},
             .size = {0.06f, 0.16f},
             .color = SPARK,
             .drag = 1.5f},
            {.looping = true,
             .worldSpace = false,
             .rate = 40.0f,
             .radius = 14.0f,
             .lifetime = {3.0f, 5.0f},
             .speed = {0.05f, 0.2f},
             .size = {0.1f, 0.28f},
             .color = LILAC,
             .maxParticles = 400},
            {.burst = 220,
             .radius = 1.0f,
             .lifetime = {1.5f, 3.0f},
             .speed = {3.0f, 9.0f},
             .size = {0.1f, 0.3f},
             .color = SPARK,
             .drag = 0.8f,
             .maxParticles = 300},
            {.looping = true,
             .rate = 25.0f,
             .radius = 16.0f,
             .lifetime = {0.8f, 1.8f},
             .speed = {0.0f, 0.1f},
             .size = {0.05f, 0.15f},
             .color = Color{1.0f, 1.0f, 1.0f, 0.9f},
             .maxParticles = 200},
            {.burst = 28,
             .radius = 0.3f,
             .lifetime = {0.6f, 1.4f},
             .speed = {0.5f, 1.8f},
             .size = {0.12f, 0.3f},
             .color = SPARK,
             .drag = 1.2f},
            {.burst = 260,
             .radius = 2.0f,
             .lifetime = {2.5f, 4.5f},
             .speed = {5.0f, 14.0f},
             .size = {0.25f, 0.55f},
             .color = Color{1.0f, 0.93f, 0.72f, 1.0f},
             .drag = 0.7f,
             .gravity = {0.0f, -1.5f, 0.0f},
             .maxParticles = 300},
        };
        // Paired with the settings by position, so an entry added, removed or moved in one list
        // needs the same change in the other. The loop runs over the names, and a longer list of
        // names would read past the end of the settings.
        const char* names[] = {"particles_detail",
                               "particles_burst",
                               "particles_allCompleted",
                               "particles_allCompleted_burst",
                               "particles_allCompleted_sparkle",
                               "particles_allCompleted_sparkle_big",
                               "particles_allCompleted_stars"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (GameObject* object = engine_.Find(names[i])) Emitter(*object, glow_, settings[i]);
        }
    }

    // Faint motes around the nodes, so the map floats in a space.
    void Dust() {
        std::vector<LevelSelector*> nodes = engine_.FindObjectsOfType<LevelSelector>(true);
        // The first node is read just below, so an empty list has to stop here.
        if (nodes.empty()) return;
        // Starts as a box of no size on the first node, not at the origin, so the bounds cover the
        // nodes and nothing else before the margin is added.
        MapBounds bounds{nodes.front()->transform().position(), Vector3{0.0f}};
        for (const LevelSelector* n : nodes) bounds.Encapsulate(n->transform().position());
        auto dust =
            ShapeMaterial(engine_.materials(), "Map Dust", Platform::BlendMode::Additive, DUST, SpriteShape::Disc);
        GameObject* holder = Child(engine_, root_, "Dust");
        // The margin carries the motes past the outermost nodes. Nodes from 0 to 10 across give
        // motes from -8 to 18. Depth ignores the bounds and is drawn from 2 to 14.
        const Vector3 lo = bounds.min() - Vector3{8.0f, 6.0f, 0.0f};
        const Vector3 hi = bounds.max() + Vector3{8.0f, 6.0f, 0.0f};
        for (int i = 0; i < DUST_COUNT; ++i) {
            // Braces evaluate their values from left to right, so x, y and z are drawn in a fixed
            // order, followed by the size. Another draw, or another order, would rearrange all the
            // scenery after it. The box comes from world positions but is used as local ones,
            // which agree while the root sits at the origin, unturned and unscaled.
            const Vector3 at{scenery_.Range(lo.x, hi.x), scenery_.Range(lo.y, hi.y), scenery_.Range(2.0f, 14.0f)};
            Sprite(*Child(engine_, holder->transform(), "Mote", at), dust, SpriteShape::Disc,
                   Vector2{scenery_.Range(0.06f, 0.22f)}, Color{1.0f}, true);
        }
    }

    void Button(GameObject& object) {
        // Its own material, not the library's: the ending fades it, and a
        // visit cut short must not leave the next one's buttons faded.
        auto material = std::make_shared<Material>("Shape", "Map Button " + object.name);
        material->SetBlend(Platform::BlendMode::Transparent);
        // White, so the plate and the icon show their own tints, and fading this one colour fades
        // them together.
        material->SetColor(Color{1.0f});
        if (object.name == "Logo") {
            Sprite(object, material, SpriteShape::Glow, Vector2{5.4f, 2.0f}, LOGO_GLOW);
            Strokes(engine_, object.transform(), material, Lettering("PLENARA", 0.55f), 0.09f, BUTTON_INK);
            // The logo has its own wide glow and lettering, and leaves before the round plate and
            // the icons.
            return;
        }
        const auto* button = object.GetComponent<LevelSelectionUI>();
        // The button's component chooses the shape of its plate; without one the plate is a disc.
        Sprite(object, material, button ? button->audioOn : SpriteShape::Disc, Vector2{0.82f}, BUTTON_PLATE);
        if (object.name == "Audio") {
            Strokes(engine_, object.transform(), material, SpeakerIcon(), 0.045f, BUTTON_INK);
        } else if (object.name == "Settings") {
            Strokes(engine_, object.transform(), material, GearIcon(), 0.045f, BUTTON_INK);
        } else {
            // The remaining names give F and T, which both have glyphs. A button whose name starts
            // with another letter needs a glyph for it, or its plate stays blank.
            Strokes(engine_, object.transform(), material, Lettering(object.name.substr(0, 1), 0.34f), 0.06f,
                    BUTTON_INK);
        }
    }

    void IntroStars() {
        GameObject* holder = FindBelow(root_, "Stars");
        if (!holder) return;
        auto star = ShapeMaterial(engine_.materials(), "Intro Star", Platform::BlendMode::Additive, Color{1.0f},
                                  SpriteShape::Glow);
        for (int i = 0; i < INTRO_STAR_COUNT; ++i) {
            // The box is local to the holder: 28 to either side, from 6 below to 42 above, and 8
            // to 30 deep. The three draws happen in this order for each star, which keeps the
            // layout the same from one visit to the next.
            const Vector3 at{scenery_.Range(-28.0f, 28.0f), scenery_.Range(-6.0f, 42.0f), scenery_.Range(8.0f, 30.0f)};
            GameObject* s = Child(engine_, holder->transform(), "Star", at);
            Sprite(*s, star, SpriteShape::Glow, Vector2{0.5f}, Color{1.0f}, true);
            // Added after the sprite, so the renderer is already on the object when this component
            // starts.
            s->AddComponent<IntroStar>();
        }
    }

    Platform::Engine& engine_;
    Transform& root_;
    std::shared_ptr<Material> glow_;
    Platform::Random scenery_;
};

}  // namespace

// The part must match exactly, capitals included. Any other value, an empty one too, is logged
// with the object's name and leaves the object undressed.
void MapArt::Awake() {
    MapDresser dresser(engine(), transform());
    if (part == "Map") {
        dresser.Map();
    } else if (part == "Buttons") {
        dresser.Buttons();
    } else if (part == "Intro") {
        dresser.Intro();
    } else if (part == "Glow") {
        dresser.Glow(34.0f, Color{0.55f, 0.45f, 1.0f, 0.22f});
    } else if (part == "SmallGlow") {
        dresser.Glow(2.4f, Color{1.0f, 0.9f, 0.7f, 0.5f});
    } else {
        engine().log().Error("MapArt: unknown part '" + part + "' on " + gameObject().name);
    }
}

}  // namespace Plenara
