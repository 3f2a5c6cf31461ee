/*
 * Keeps the canvases in drawing order and turns them into quads. BuildGeometry gives each canvas
 * its own CanvasPainter, which walks the object tree, places elements and appends rectangles,
 * icons and letters to the shared geometry. Quads are appended from back to front, so the order of
 * the walk decides what covers what.
 */
#include "platform/ui/UserInterface.h"

#include "platform/core/Engine.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

#ifndef PLENARA_FONT_DIR
// Used only when the build does not define the folder itself.
#define PLENARA_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Platform {

namespace {

class CanvasPainter {
public:
    CanvasPainter(const Canvas& canvas, IconLibrary& icons, ShapeGeometry& out)
        : canvas_(canvas), icons_(icons), out_(out), scale_(canvas.ScaleFactor()) {}

    // Draws an object before its children, so children lie on top. An inactive object hides
    // everything below it.
    void Paint(const Transform& t, const ScreenRect& parentRect) {
        const GameObject& object = t.gameObject();
        if (!object.activeInHierarchy()) return;
        ScreenRect rect = parentRect;
        bool placed = false;
        for (const auto& component : object.components()) {
            if (component.get() != &canvas_ && dynamic_cast<const Canvas*>(component.get())) return;  // draws itself
            const auto* element = dynamic_cast<const UIElement*>(component.get());
            if (!element) continue;
            const ScreenRect own = element->RectIn(parentRect, scale_);
            // The first element on the object places the children, even when it is disabled.
            // Without one, the parent's rectangle passes through unchanged, as in GetScreenRect.
            if (!placed) rect = own;
            placed = true;
            if (element->enabled()) Draw(*element, own);
        }
        for (const Transform* child : t.children()) Paint(*child, rect);
    }

private:
    void Draw(const UIElement& element, const ScreenRect& rect) {
        if (const auto* image = dynamic_cast<const Image*>(&element)) {
            if (image->sprite.empty()) {
                out_.AddRoundedRect(rect.min, rect.max, image->cornerRadius * scale_, image->color);
            } else if (const Icon* icon = icons_.Find(image->sprite)) {
                DrawIcon(*icon, rect, image->color);
            }
        } else if (const auto* text = dynamic_cast<const Text*>(&element)) {
            // Layout appends, so the letters of the previous text must go first; reusing the
            // vector keeps its memory.
            glyphs_.clear();
            text->Layout(rect, scale_, glyphs_);
            for (const GlyphQuad& q : glyphs_) out_.AddGlyph(q.min, q.max, q.uvMin, q.uvMax, text->color);
        }
    }

    void DrawIcon(const Icon& icon, const ScreenRect& rect, const Color& color) {
        const Vector2 size = rect.size();
        // Pixels per picture unit: a 200 by 100 rectangle gives 50, so a stroke 0.15 wide gets a
        // radius of 3.75.
        const float unit = 0.5f * std::min(size.x, size.y);
        const Vector2 c = rect.center();
        for (const IconDisc& d : icon.discs) {
            const Vector2 p = c + d.center * unit;
            out_.AddCard({p.x, p.y, 0.0f}, Math::Right, Math::Up, Vector2(d.radius * unit),
                         Color(color.r, color.g, color.b, color.a * d.opacity), ShapeKind::Disc);
        }
        for (const IconStroke& s : icon.strokes) {
            const Color ink(color.r, color.g, color.b, color.a * s.opacity);
            const float radius = 0.5f * s.width * unit;
            const std::size_t n = s.points.size();
            // A single point has no segment, so it is drawn as a stroke of zero length, a dot.
            if (n == 1) out_.AddStroke2D(c + s.points[0] * unit, c + s.points[0] * unit, radius, ink);
            // Four points make 4 segments when closed, the last returning to the start through %
            // n, and 3 when open. Two closed points make just 1, so the line is not drawn twice,
            // and the test for n > 0 keeps the unsigned n - 1 from wrapping.
            const std::size_t segments = s.closed && n > 2 ? n : (n > 0 ? n - 1 : 0);
            for (std::size_t i = 0; i < segments; ++i) {
                out_.AddStroke2D(c + s.points[i] * unit, c + s.points[(i + 1) % n] * unit, radius, ink);
            }
        }
    }

    const Canvas& canvas_;
    IconLibrary& icons_;
    ShapeGeometry& out_;
    float scale_ = 1.0f;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace

UserInterface::UserInterface(Engine& engine) : engine_(engine) {
    fonts_.searchPaths = {PLENARA_FONT_DIR};
    // The callback captures this, so the object must stay at its address while fonts_ can call it.
    fonts_.report = [this](const std::string& message) { engine_.log().Error(message); };
}

// Adding a canvas twice has no effect. The binary search needs the list to be sorted by
// sortingOrder already.
void UserInterface::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    // After those of the same order: the later canvas draws over the earlier.
    auto at = std::upper_bound(canvases_.begin(), canvases_.end(), &canvas,
                               [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    canvases_.insert(at, &canvas);
}

void UserInterface::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

// Appends to out without clearing it and returns how many quads were added. Painting text can bake
// a font, so the atlas may change during the call.
std::size_t UserInterface::BuildGeometry(ShapeGeometry& out) {
    const std::size_t before = out.quadCount();
    const Input& input = engine_.input();
    const ScreenRect screen{{0.0f, 0.0f},
                            {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())}};
    for (const Canvas* canvas : canvases_) {
        CanvasPainter(*canvas, icons_, out).Paint(canvas->transform(), screen);
    }
    return out.quadCount() - before;
}

}  // namespace Platform
