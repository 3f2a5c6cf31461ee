#pragma once
// The engine's interface service: the touch router, the pictures and the
// fonts, and the drawing of every canvas as shapes in screen pixels, which
// renderers only hand to the GPU.

#include "platform/ui/FontLibrary.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/TouchRouter.h"

namespace Platform {

class Canvas;
class Engine;
class ShapeGeometry;

class UserInterface {
public:
    explicit UserInterface(Engine& engine);

    TouchRouter& router() { return router_; }
    IconLibrary& icons() { return icons_; }
    FontLibrary& fonts() { return fonts_; }

    // Canvases enter and leave as they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Every active element of every enabled canvas, canvases in sorting
    // order, each tree parents first and siblings in order. Returns the quads added.
    std::size_t BuildGeometry(ShapeGeometry& out);

private:
    Engine& engine_;
    TouchRouter router_;
    IconLibrary icons_;
    FontLibrary fonts_;
    std::vector<Canvas*> canvases_;  // in sorting order
};

}  // namespace Platform
