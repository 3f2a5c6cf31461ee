#pragma once
// The WebGL2 context of the page's canvas, and the renderer's GL entry
// points taken from the functions the browser toolchain links statically
// (its run-time lookup would drag every GL function into the build).

#include "platform/backends/gles3/GlesApi.h"

#include <string>

namespace Platform::Web {

class WebGl {
public:
    // Creates the context on the element (a CSS selector, "#canvas") and
    // makes it current. "" or why not.
    std::string Open(const char* canvasSelector);
    const Gles::Api& api() const { return api_; }

private:
    Gles::Api api_;
    int context_ = 0;
};

}  // namespace Platform::Web
