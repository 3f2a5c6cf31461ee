#pragma once
// An OpenGL ES 3.0 context with no window and no display server, through
// EGL's surfaceless platform (Mesa's software renderer when there is no GPU).
// Drawing goes to framebuffers the caller makes.

#include <memory>
#include <string>

namespace Platform::Gles {

class EglSurfaceless {
public:
    // A current context, or null with `error` saying why.
    static std::unique_ptr<EglSurfaceless> Create(std::string& error);
    EglSurfaceless(const EglSurfaceless&) = delete;
    EglSurfaceless& operator=(const EglSurfaceless&) = delete;
    ~EglSurfaceless();

    static void* GetProcAddress(const char* name);
    bool MakeCurrent();

private:
    EglSurfaceless() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace Platform::Gles
