#pragma once
// Draws the engine's scene with OpenGL ES 3.0 into the bound framebuffer:
// the static level geometry merged by material (its chunks in view, nearest
// first), every other opaque mesh, the sky gradient behind them, transparent meshes back to front, then particles,
// sprites and lines as shapes, then the interface canvases on top (icons
// and rectangles as shapes, letters from the font atlas).
// Whatever lies wholly outside the camera's view, or so far away that it has
// faded into the sky, is skipped.
//
// The GL context must be current when it is made, used and destroyed.

#include "platform/backends/gles3/GlesApi.h"
#include "platform/backends/gles3/GlesMeshCache.h"
#include "platform/backends/gles3/GlesProgram.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/render/StaticBatcher.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Camera;
class Engine;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
struct GlyphAtlas;
}  // namespace Platform

namespace Platform::Gles {

struct RenderStats {
    int drawCalls = 0;
    int staticBatches = 0;
    int staticRenderers = 0;
    int dynamicRenderers = 0;
    int shapeQuads = 0;
    int culled = 0;  // meshes, chunks and shapes wholly out of view, or faded into the sky
    std::uint64_t staticRebuilds = 0;
    std::int64_t triangles = 0;
};

class GlesRenderer {
public:
    explicit GlesRenderer(const Api& gl);
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;
    ~GlesRenderer();

    enum class ShaderCompile { AllNow, OnFirstUse };
    // Makes the renderer's buffers and, unless asked to wait for first use,
    // compiles every shader. Returns "" or the first shader's complaint.
    [[nodiscard]] std::string Init(ShaderCompile when = ShaderCompile::AllNow);
    // Compiles the shaders not used yet (a window does so once its first
    // frame is up). Returns "" or the first complaint of any shader so far.
    [[nodiscard]] std::string CompileRemaining();

    // One frame of the engine's scene at this size, into `framebuffer`.
    void Render(Engine& engine, int width, int height, GLuint framebuffer = 0);
    // Just the clear, as the floor that frame times are measured against.
    void RenderClearOnly(const Color& color, int width, int height, GLuint framebuffer = 0);

    const RenderStats& stats() const { return stats_; }
    // The driver's name for itself ("llvmpipe (...)").
    std::string RendererName() const;

private:
    struct FrameContext;
    struct ShapeRun;

    const Program* ProgramFor(const std::string& shader);
    const Program* Compiled(const ShaderSource& source);
    const Program* Use(const std::string& shader, const FrameContext& frame);
    void ApplyBlend(BlendMode mode, bool depthWrite);
    void SetCull(const Material& material);

    void DrawSky(const FrameContext& frame);
    bool Prepare(const Material& material, const Matrix4x4& model, const FrameContext& frame);
    bool Seen(const Bounds& world, const Material& material, const FrameContext& frame);
    void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, const FrameContext& frame);
    void DrawStaticBatch(const StaticBatcher::Batch& batch, const FrameContext& frame);
    void CollectRenderers(Engine& engine);
    void DrawOpaqueMeshes(const FrameContext& frame);
    void DrawTransparentMeshes(const FrameContext& frame);
    void DrawShapes(const FrameContext& frame);
    void DrawInterface(Engine& engine, const FrameContext& frame);
    void UploadGlyphAtlas(const GlyphAtlas& atlas);
    void FlushShapes(const ShapeGeometry& geometry, const std::vector<ShapeRun>& runs, const glm::mat4& viewProjection,
                     const FrameContext& frame);

    const Api& gl_;
    std::map<std::string, std::unique_ptr<Program>> programs_;  // failed ones too, tried once
    std::string compileError_;
    MeshCache meshes_;
    StaticBatcher statics_;
    RenderStats stats_;
    std::int64_t frame_ = 0;
    GLuint shapeVao_ = 0;
    GLuint shapeVertices_ = 0;
    GLuint shapeIndices_ = 0;
    std::size_t shapeIndexQuads_ = 0;
    GLuint emptyVao_ = 0;
    GLuint atlasTexture_ = 0;
    int atlasVersion_ = -1;
    ShapeGeometry interface_;  // this frame's, kept for its storage
    const Program* current_ = nullptr;
    std::vector<const Program*> prepared_;
    struct SceneRenderers {
        std::vector<MeshRenderer*> meshes;
        std::vector<SpriteRenderer*> sprites;
        std::vector<ParticleSystem*> particles;
        std::vector<LineRenderer*> lines;
    };
    SceneRenderers scene_;                                               // this frame's
    std::vector<std::pair<float, MeshRenderer*>> transparent_;           // this frame's, far first once sorted
    std::vector<std::pair<float, const StaticBatcher::Chunk*>> chunks_;  // this batch's in view, near first
};

}  // namespace Platform::Gles
