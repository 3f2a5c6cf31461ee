// The prototypes must be seen before the renderer's table switches them off.
#include <GLES3/gl3.h>
#undef GL_GLES_PROTOTYPES
#include "platform/backends/web/WebGl.h"

#include <emscripten/html5.h>

#include <cstring>

namespace Platform::Web {

namespace {

// Expands to one comparison per function in the renderer's list: an entry X matches the name "glX"
// and yields the address of glX. A name outside the list gives null.
void* LinkedEntryPoint(const char* name) {
#define PLENARA_WEB_ENTRY(type, fn) \
    if (std::strcmp(name, "gl" #fn) == 0) return reinterpret_cast<void*>(&gl##fn);
    PLENARA_GLES3_FUNCTIONS(PLENARA_WEB_ENTRY)
#undef PLENARA_WEB_ENTRY
    return nullptr;
}

}  // namespace

std::string WebGl::Open(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the version that matches the OpenGL ES 3 functions looked up above.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;  // the sky covers every pixel; an opaque canvas composites faster
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = true;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &attributes);
    // Valid handles are positive; zero or a negative result code means creation failed.
    if (context <= 0) return "it offers no WebGL2 context";
    context_ = static_cast<int>(context);
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        return "the WebGL2 context cannot be made current";
    }
    // Load returns the name of an entry point it could not get, or an empty string, which makes
    // Open return its own empty success value.
    if (std::string missing = api_.Load(&LinkedEntryPoint); !missing.empty()) return "no entry point for " + missing;
    return {};
}

}  // namespace Platform::Web
