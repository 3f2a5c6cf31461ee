/*
 * Builds a table of OpenGL function pointers from a single macro list. The list is expanded once
 * here to declare the members of Api and once in Load to look each of them up, so the two cannot
 * drift apart. Load has to run before the first call through the table, since every pointer starts
 * as null. After that, code that draws holds a reference to the Api and calls its members like
 * ordinary functions, as in gl.BindBuffer(...). Prototypes are switched off before the GL header
 * is included, which leaves its types and constants but declares no functions to link against.
 */
#pragma once
// The OpenGL ES 3.0 entry points the renderer uses, fetched at run time
// through the windowing layer's loader (eglGetProcAddress or
// SDL_GL_GetProcAddress). Nothing links against a GL library, and only
// functions of ES 3.0 are listed, so the same code runs on the desktop, in
// a surfaceless context and under WebGL2.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <functional>
#include <string>

// The argument X is a macro taking a pointer type and a function name without its gl prefix. The
// name serves both as the member's name and, with gl put in front, as the string given to the
// loader, so it must match GL's spelling exactly: X(PFNGLCLEARPROC, Clear) gives a member Clear
// and a lookup of glClear. To use another GL function, add one entry here; the member and its
// lookup follow. Every entry but the last needs the trailing backslash, or the list ends early. An
// entry is also a requirement, because Load reports any that the loader cannot find.
#define PLENARA_GLES3_FUNCTIONS(X)                                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
    X(PFNGLCLEARPROC, Clear)                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLCULLFACEPROC, CullFace)                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLFINISHPROC, Finish)                                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                             \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, InvalidateFramebuffer)                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace Platform::Gles {

// Returns the address of a GL entry point by name, or null.
using ProcLoader = std::function<void*(const char* name)>;

// Holds plain pointers and owns nothing, so destroying it releases no GL objects. MeshCache and
// OffscreenTarget reach GL through an Api they do not own, and their cleanup calls go through it
// as well, so it has to outlive them.
struct Api {
// Turns one list entry into one member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear =
// nullptr. The null start means that calling a function before Load is a call through a null
// pointer, with no check in between.
#define PLENARA_GLES3_MEMBER(type, name) type name = nullptr;
    // The members appear in list order, which is also the order in which Load names the missing
    // ones. Reordering the list changes the layout of the struct, not how it is used.
    PLENARA_GLES3_FUNCTIONS(PLENARA_GLES3_MEMBER)
#undef PLENARA_GLES3_MEMBER

    // Fetches every entry point. Returns "" or the names that are missing.
    [[nodiscard]] std::string Load(const ProcLoader& loader);
    // True only after a Load that found every entry. After a failed Load it is false although the
    // pointers that were found are set, so a single non-null member does not show that the table
    // is complete.
    bool loaded = false;
};

}  // namespace Platform::Gles
