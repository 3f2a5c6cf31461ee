/*
 * Brings up an OpenGL ES 3 context that has no surface to draw on, through EGL alone. Create opens
 * a display, initialises it, checks for surfaceless support, makes the context and binds it to the
 * calling thread, stopping with an error text at the first step that fails. A returned object
 * therefore has a context that was made current, and the destructor unbinds and destroys it.
 */
#include "platform/backends/gles3/headless/EglSurfaceless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace Platform::Gles {

namespace {

// Compares whole space-separated words, because one extension's name can be the beginning of
// another's: EGL_KHR_image must not be found inside EGL_KHR_image_base. A null list, which EGL
// gives when the query fails, counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        // The test against the list's start comes first, so p[-1] is not read in front of the
        // string.
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Four hex digits, highest first, from the low 16 bits; EGL's error codes fit in them, so 0x3003
// gives "0x3003".
std::string Hex(EGLint code) {
    static const char* digits = "0123456789abcdef";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(code >> shift) & 0xf];
    return s;
}

// Client extensions are asked for without a display, since they decide how the display is opened.
// Without Mesa's surfaceless platform or its entry point, the default display is used.
EGLDisplay OpenDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<EglSurfaceless> EglSurfaceless::Create(std::string& error) {
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return nullptr;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "EGL does not initialise (error " + Hex(eglGetError()) + ")";
        return nullptr;
    }
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        eglTerminate(display);
        error = "EGL lacks surfaceless contexts";
        return nullptr;
    }
    // Contexts are created for the API bound on this thread, so this must precede
    // eglCreateContext.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // When nothing matches, configs stays 0 and the context is requested without a config.
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        // The error code is read before eglTerminate, which would replace it with its own result.
        error = "no OpenGL ES 3.0 context (EGL error " + Hex(eglGetError()) + ")";
        eglTerminate(display);
        return nullptr;
    }
    // The object owns the context before it is made current, so a failure below cleans up through
    // the destructor.
    std::unique_ptr<EglSurfaceless> result(new EglSurfaceless());
    result->display_ = display;
    result->context_ = context;
    if (!result->MakeCurrent()) {
        error = "the OpenGL ES context cannot be made current (EGL error " + Hex(eglGetError()) + ")";
        return nullptr;
    }
    return result;
}

EglSurfaceless::~EglSurfaceless() {
    if (!display_) return;
    // Unbinding comes first because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: EGL shares it across the process, and
    // terminating it unloads the driver, which then reports its own
    // process-lifetime allocations as leaks under the sanitizers.
    eglReleaseThread();
}

void* EglSurfaceless::GetProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool EglSurfaceless::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace Platform::Gles
