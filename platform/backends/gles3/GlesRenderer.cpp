/*
 * Draws one frame of the engine's scene and interface through OpenGL ES 3. Render gathers camera,
 * sky and light values into a FrameContext and hands it to each pass: opaque meshes, sky, blended
 * meshes, then sprites, particles and lines, and last the interface. The passes share GL state,
 * the current program and the frame's counters, so each sets the depth, blend and cull state it
 * depends on. Programs and mesh copies are cached between frames, and Init must have succeeded
 * before the first Render.
 */
#include "platform/backends/gles3/GlesRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLists.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UserInterface.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace Platform::Gles {

// Filled once at the start of Render and then only read by the passes. Without a main camera the
// defaults for view and light stand, and only the sky and the interface are drawn from it.
struct GlesRenderer::FrameContext {
    int width = 1;
    int height = 1;
    bool hasCamera = false;
    glm::mat4 viewProjection{1.0f};
    Frustum frustum;
    Vector3 cameraPosition{0.0f};
    Vector3 cameraForward = Math::Forward;
    Vector3 cameraRight = Math::Right;
    Vector3 cameraUp = Math::Up;
    Vector3 lightDirection = Math::Down;
    Color ambient{0.5f};
    Color sky1{0.0f};
    Color sky2{0.0f};
    Color sky3{0.0f};
};

// A stretch of neighbouring quads that share a blend mode and so go out in one draw call. Both
// numbers count quads, not indices or vertices.
struct GlesRenderer::ShapeRun {
    BlendMode blend = BlendMode::Transparent;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

namespace {

// While a buffer is bound, GL takes its pointer arguments as byte offsets into that buffer, hence
// the cast from a plain number.
const void* ByteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The main colour times the tint that effect materials animate.
Color MaterialTint(const Material* material) {
    // Each missing factor counts as white, so it leaves the other one unchanged.
    if (!material) return Color(1.0f);
    const Color main = material->HasColor("_Color") ? material->color() : Color(1.0f);
    return material->HasColor("_TintColor") ? main * material->GetColor("_TintColor") : main;
}

// A world-space shape-drawing component, sorted before its quads are made.
struct ShapeItem {
    // Decides which type DrawShapes casts the component back to, so it must match the object that
    // was added.
    enum class Kind { Sprite, Particles, Line } kind = Kind::Sprite;
    Component* component = nullptr;
    const Material* material = nullptr;
    float depth = 0.0f;
    int queue = 0;
    int order = 0;
};

constexpr float SQRT2 = 1.41421356f;

// How far a sprite's card reaches from its middle, however it is turned.
float SpriteRadius(const SpriteRenderer& s) {
    // Half the diagonal of the scaled card: a 3 by 4 sprite at scale 1 gives 0.5 * 5 = 2.5.
    const Vector3 scale = s.transform().lossyScale();
    return 0.5f * glm::length(s.size * Vector2(std::fabs(scale.x), std::fabs(scale.y)));
}

// The box around a line's points, grown by its widest half width.
Bounds LineBounds(const LineRenderer& l) {
    // Needs at least one point, since the box starts from the first; DrawShapes asks for more than
    // one position before calling this.
    const std::vector<Vector3> points = l.WorldPositions();
    Bounds b{points.front(), points.front()};
    for (const Vector3& p : points) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // The width changes straight from start to end, so one of them is the widest.
    const Vector3 margin(0.5f * std::max(std::fabs(l.startWidth), std::fabs(l.endWidth)));
    return {b.min - margin, b.max + margin};
}

// Shapes are drawn as blended quads without depth writes, so an opaque material counts as having
// made no choice and gets the fallback.
BlendMode BlendOf(const Material* material, BlendMode fallback) {
    return material ? (material->blend() == BlendMode::Opaque ? fallback : material->blend()) : fallback;
}

}  // namespace

GlesRenderer::GlesRenderer(const Api& gl) : gl_(gl), meshes_(gl) {}

// Handles still at zero are skipped, so a renderer whose Init stopped early can be destroyed too.
// The GL context must still be current here.
GlesRenderer::~GlesRenderer() {
    if (shapeVao_) gl_.DeleteVertexArrays(1, &shapeVao_);
    if (shapeVertices_) gl_.DeleteBuffers(1, &shapeVertices_);
    if (shapeIndices_) gl_.DeleteBuffers(1, &shapeIndices_);
    if (emptyVao_) gl_.DeleteVertexArrays(1, &emptyVao_);
    if (atlasTexture_) gl_.DeleteTextures(1, &atlasTexture_);
}

// With AllNow the first shader that fails ends Init before any GL buffer is made. Otherwise
// shaders are compiled when a draw first asks for them, and a failure shows up only then.
std::string GlesRenderer::Init(ShaderCompile when) {
    if (when == ShaderCompile::AllNow) {
        if (std::string error = CompileRemaining(); !error.empty()) return error;
    }
    // Has no attributes enabled; DrawSky binds it because the sky takes no vertex data.
    gl_.GenVertexArrays(1, &emptyVao_);
    gl_.GenVertexArrays(1, &shapeVao_);
    gl_.GenBuffers(1, &shapeVertices_);
    gl_.GenBuffers(1, &shapeIndices_);
    // The vertex array records the attribute layout set up below, so FlushShapes only has to bind
    // it again.
    gl_.BindVertexArray(shapeVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, shapeVertices_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
    gl_.EnableVertexAttribArray(POSITION);
    gl_.VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShapeVertex, position)));
    gl_.EnableVertexAttribArray(COLOR);
    gl_.VertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShapeVertex, color)));
    gl_.EnableVertexAttribArray(UV);
    gl_.VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShapeVertex, local)));
    gl_.EnableVertexAttribArray(SHAPE);
    gl_.VertexAttribPointer(SHAPE, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShapeVertex, shape)));
    // This binding is stored in the vertex array, so it must happen before the array is unbound.
    // FlushShapes relies on it when it refills the index buffer without binding that buffer
    // itself.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeIndices_);
    gl_.BindVertexArray(0);
    return {};
}

std::string GlesRenderer::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    return name ? name : "unknown";
}

// Stops at the first source that fails. Programs compiled earlier come from the cache and cost
// nothing more.
std::string GlesRenderer::CompileRemaining() {
    std::size_t count = 0;
    const ShaderSource* sources = AllShaderSources(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!Compiled(sources[i])) return compileError_;
    }
    return {};
}

// Failed programs stay in the map as well, so a broken shader is compiled once and answers null
// from then on instead of being retried every frame. compileError_ keeps the first failure and
// ignores later ones. The map owns the programs, so callers only borrow the pointer.
const Program* GlesRenderer::Compiled(const ShaderSource& source) {
    auto it = programs_.find(std::string(source.name));
    if (it == programs_.end()) {
        auto program = std::make_unique<Program>(gl_, source);
        if (!program->ok() && compileError_.empty()) compileError_ = program->error();
        it = programs_.emplace(std::string(source.name), std::move(program)).first;
    }
    return it->second->ok() ? it->second.get() : nullptr;
}

const Program* GlesRenderer::ProgramFor(const std::string& shader) {
    // Compiled on first use, so a frame waits only for the shaders it draws with.
    const ShaderSource* source = FindShaderSource(shader);
    if (const Program* program = source ? Compiled(*source) : nullptr) return program;
    // Serves both unknown names and shaders that failed to compile. The lookup is dereferenced
    // directly, so the source table must contain "Unlit".
    return Compiled(*FindShaderSource("Unlit"));
}

// Makes the shader's program current and, on its first use in a frame, writes the values that stay
// the same for the whole frame. GL keeps uniform values with each program, so switching back to
// one later in the frame needs no rewriting.
const Program* GlesRenderer::Use(const std::string& shader, const FrameContext& frame) {
    const Program* program = ProgramFor(shader);
    if (!program) return nullptr;  // not even the plain shader compiled: nothing can be drawn
    // Binding must come before the Set calls below, which write to the current program.
    if (program != current_) {
        gl_.UseProgram(program->id());
        current_ = program;
    }
    if (std::find(prepared_.begin(), prepared_.end(), program) == prepared_.end()) {
        prepared_.push_back(program);
        program->Set("u_viewProjection", frame.viewProjection);
        program->Set("u_cameraPosition", frame.cameraPosition);
        program->Set("u_lightDirection", frame.lightDirection);
        program->Set("u_ambient", frame.ambient);
        program->Set("u_sky1", frame.sky1);
        program->Set("u_sky2", frame.sky2);
        program->Set("u_sky3", frame.sky3);
        program->Set("u_viewport", Vector2(static_cast<float>(frame.width), static_cast<float>(frame.height)));
    }
    return program;
}

// Takes a source of 0.4 with alpha 0.5 over a destination of 0.6: Transparent gives 0.2 + 0.3 =
// 0.5, Additive gives 0.2 + 0.6 = 0.8. Turning depthWrite off stops writes only; the depth test is
// set separately.
void GlesRenderer::ApplyBlend(BlendMode mode, bool depthWrite) {
    if (mode == BlendMode::Opaque) {
        gl_.Disable(GL_BLEND);
    } else {
        gl_.Enable(GL_BLEND);
        // Colour blends; the frame's own alpha stays opaque, so captured frames are not see-through.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                              GL_ONE);
    }
    gl_.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

// The flag is a float, so 1 turns culling off and 0 leaves it on. It is set for every mesh because
// the previous draw's choice would otherwise carry over.
void GlesRenderer::SetCull(const Material& material) {
    if (material.GetFloat("_DoubleSided") > 0.5f) {
        gl_.Disable(GL_CULL_FACE);
    } else {
        gl_.Enable(GL_CULL_FACE);
    }
}

void GlesRenderer::RenderClearOnly(const Color& color, int width, int height, GLuint framebuffer) {
    // Reset here too, so the counters do not go on showing the last full frame.
    stats_ = {};
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, width, height);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(color.r, color.g, color.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesRenderer::Render(Engine& engine, int width, int height, GLuint framebuffer) {
    ++frame_;
    // The counter runs on from frame to frame, so the value from before is subtracted at the end:
    // 7 now and 9 then reports 2 rebuilds.
    const std::uint64_t rebuilds = statics_.rebuildCount();
    stats_ = {};
    // Emptied so that Use writes this frame's camera and light to each program again; without
    // this, programs would keep the last frame's view.
    prepared_.clear();
    // Other code may have bound a program since the last frame, so the first Use must bind its
    // own.
    current_ = nullptr;

    FrameContext frame;
    // A size of zero becomes 1, which keeps the aspect ratio below from dividing by zero.
    frame.width = std::max(1, width);
    frame.height = std::max(1, height);
    const RenderSettings& settings = engine.renderSettings();
    const Material& sky = *settings.skybox();
    frame.sky1 = sky.GetColor("_Color1");
    frame.sky2 = sky.GetColor("_Color2");
    frame.sky3 = sky.GetColor("_Color3");
    frame.ambient = settings.ambient;
    if (const Camera* camera = Camera::Main(engine)) {
        const Transform& t = camera->transform();
        const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        frame.viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        frame.frustum = Frustum::FromViewProjection(frame.viewProjection);
        frame.cameraPosition = t.position();
        frame.cameraForward = t.forward();
        frame.cameraRight = t.right();
        frame.cameraUp = t.up();
        // The setting is relative to the camera and is turned into world space here, so the light
        // follows the view.
        frame.lightDirection = t.rotation() * settings.lightDirection;
        frame.hasCamera = true;
    }

    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, frame.width, frame.height);
    // A clear leaves the depth buffer untouched while depth writes are off, so the mask has to be
    // on first.
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(frame.sky2.r, frame.sky2.g, frame.sky2.b, 1.0f);
    gl_.ClearDepthf(1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.FrontFace(GL_CW);  // the builders wind outward faces clockwise on screen
    gl_.CullFace(GL_BACK);

    // The sky goes after the opaque geometry and behind it, so the depth test
    // spares the software renderer from shading sky under the level.
    if (frame.hasCamera) {
        // These calls depend on each other: this one fills scene_, the opaque pass sets the
        // blended meshes aside in transparent_, and the transparent pass draws and empties that
        // list.
        CollectRenderers(engine);
        DrawOpaqueMeshes(frame);
        DrawSky(frame);
        DrawTransparentMeshes(frame);
        DrawShapes(frame);
    } else {
        DrawSky(frame);
    }
    // Drawn with or without a camera, since it brings its own projection, and last so that it lies
    // over the scene.
    DrawInterface(engine, frame);

    // Unbound so that later index buffer bindings elsewhere cannot change a vertex array of this
    // renderer.
    gl_.BindVertexArray(0);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    stats_.staticRebuilds = statics_.rebuildCount() - rebuilds;
    // Runs after the passes, when the meshes used in this frame have been marked with its number.
    // At frame 500 the limit lies at frame 380.
    meshes_.Sweep(frame_);
}

void GlesRenderer::CollectRenderers(Engine& engine) {
    // The engine keeps them listed as they are enabled; only those destroyed
    // this frame are left out here.
    const RenderLists& lists = RenderLists::Of(engine);
    auto live = [](const auto& from, auto& to) {
        // Drops last frame's pointers, which may refer to objects that are gone by now. The lists
        // only borrow the renderers and hold good for this frame.
        to.clear();
        for (auto* r : from) {
            if (!r->gameObject().IsDestroyed()) to.push_back(r);
        }
    };
    live(lists.meshes(), scene_.meshes);
    live(lists.sprites(), scene_.sprites);
    live(lists.particles(), scene_.particles);
    live(lists.lines(), scene_.lines);
}

void GlesRenderer::DrawSky(const FrameContext& frame) {
    // At the far plane: it shows only where nothing else was drawn.
    gl_.Enable(GL_DEPTH_TEST);
    // The depth buffer was cleared to 1, the far plane's own depth, so a strict less-than test
    // would reject the sky everywhere.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);
    ApplyBlend(BlendMode::Opaque, false);
    if (!Use("Sky", frame)) return;
    // With no attributes enabled, the vertex shader has only the vertex index to tell the corners
    // of the strip apart.
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, SKY_VERTICES);
    ++stats_.drawCalls;
}

// Rejects what lies outside the view or farther from the camera than the material's SkyDistance.
// Each rejection is counted, so call it once per object or chunk.
bool GlesRenderer::Seen(const Bounds& world, const Material& material, const FrameContext& frame) {
    const bool seen = frame.frustum.Sees(world) && DistanceTo(world, frame.cameraPosition) <= SkyDistance(material);
    if (!seen) ++stats_.culled;
    return seen;
}

// Use comes first because the material and model values go to the current program. A false result
// means there is no program to draw with, and the caller must skip its draw call.
bool GlesRenderer::Prepare(const Material& material, const Matrix4x4& model, const FrameContext& frame) {
    const Program* program = Use(material.shader(), frame);
    if (!program) return false;
    program->ApplyMaterial(material);
    program->Set("u_model", model);
    SetCull(material);
    return true;
}

void GlesRenderer::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model,
                            const FrameContext& frame) {
    // Used even when out of view, so its GPU copy is kept for when it comes back.
    const GpuMesh& gpu = meshes_.Use(mesh, frame_);
    // The stored bounds are in the mesh's own space, so the model matrix moves them into the world
    // first. Visibility is tested before Prepare, which spares hidden meshes the uniform writes.
    if (!Seen(TransformedBounds(gpu.bounds, model), material, frame) || !Prepare(material, model, frame)) return;
    gl_.BindVertexArray(gpu.vao);
    gl_.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    // Three indices make a triangle, so 36 indices count as 12.
    stats_.triangles += gpu.indexCount / 3;
}

void GlesRenderer::DrawStaticBatch(const StaticBatcher::Batch& batch, const FrameContext& frame) {
    const GpuMesh& gpu = meshes_.Use(*batch.mesh, frame_);
    ++stats_.staticBatches;
    // The list is a member reused by each batch. Its pointers lead into batch.chunks and mean
    // nothing once this call is over.
    chunks_.clear();
    for (const StaticBatcher::Chunk& chunk : batch.chunks) {
        if (Seen(chunk.bounds, *batch.material, frame))
            chunks_.emplace_back(DistanceTo(chunk.bounds, frame.cameraPosition), &chunk);
    }
    // The vertices of a batch are already in world space, like the chunk bounds tested above, so
    // the model matrix is the identity.
    if (chunks_.empty() || !Prepare(*batch.material, Matrix4x4(1.0f), frame)) return;
    // Nearest first, so the depth test turns away the hidden pixels of the chunks behind.
    std::sort(chunks_.begin(), chunks_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    gl_.BindVertexArray(gpu.vao);
    for (const auto& [distance, chunk] : chunks_) {
        // One index buffer serves the whole batch, and each chunk is a range in it: a chunk
        // starting at index 300 begins at byte 1200.
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk->indexCount), GL_UNSIGNED_INT,
                         ByteOffset(chunk->firstIndex * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += chunk->indexCount / 3;
    }
}

// Sorts the frame's meshes into static, opaque and blended ones, then draws the first two groups.
// The blended ones wait in transparent_ until the sky is down.
void GlesRenderer::DrawOpaqueMeshes(const FrameContext& frame) {
    std::vector<MeshRenderer*> statics;
    std::vector<MeshRenderer*> opaque;
    transparent_.clear();
    for (MeshRenderer* r : scene_.meshes) {
        if (!r->enabled() || !r->mesh() || !r->sharedMaterial() || r->mesh()->indices.empty()) continue;
        const bool isOpaque = r->sharedMaterial()->blend() == BlendMode::Opaque;
        // A static mesh with a blended material is not batched, because it has to be sorted by
        // depth among the other blended ones.
        if (r->isStatic() && isOpaque) {
            statics.push_back(r);
        } else if (isOpaque) {
            opaque.push_back(r);
        } else {
            // Distance along the view direction, not straight to the object; it is negative behind
            // the camera.
            const float depth = Math::Dot(r->transform().position() - frame.cameraPosition, frame.cameraForward);
            transparent_.emplace_back(depth, r);
        }
    }
    // Must come before batches() is read below, so that the batches match this frame's list.
    statics_.Update(statics);
    stats_.staticRenderers = static_cast<int>(statics.size());
    stats_.dynamicRenderers = static_cast<int>(opaque.size() + transparent_.size());

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    ApplyBlend(BlendMode::Opaque, true);
    for (const StaticBatcher::Batch& batch : statics_.batches()) DrawStaticBatch(batch, frame);
    // Groups meshes by shader and then by material, so neighbours share a program and Use can skip
    // the switch. The depth test settles what is visible, so the order does not change the
    // picture.
    std::sort(opaque.begin(), opaque.end(), [](const MeshRenderer* a, const MeshRenderer* b) {
        return std::make_tuple(a->sharedMaterial()->shader(), a->sharedMaterial().get()) <
               std::make_tuple(b->sharedMaterial()->shader(), b->sharedMaterial().get());
    });
    for (MeshRenderer* r : opaque)
        DrawMesh(*r->mesh(), *r->sharedMaterial(), r->transform().localToWorldMatrix(), frame);
}

void GlesRenderer::DrawTransparentMeshes(const FrameContext& frame) {
    // Render queue first, then sorting order, then the farthest first, so depth 12 is drawn before
    // depth 5 and the nearer one blends over it. The stable sort keeps full ties in their listed
    // order, which avoids flicker between frames.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) {
        const Material& ma = *a.second->sharedMaterial();
        const Material& mb = *b.second->sharedMaterial();
        if (ma.renderQueue() != mb.renderQueue()) return ma.renderQueue() < mb.renderQueue();
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first > b.first;
    });
    gl_.Enable(GL_DEPTH_TEST);
    for (const auto& [depth, r] : transparent_) {
        // Depth is tested but not written: blended meshes are hidden by opaque ones in front, yet
        // do not cut holes into each other.
        ApplyBlend(r->sharedMaterial()->blend(), false);
        DrawMesh(*r->mesh(), *r->sharedMaterial(), r->transform().localToWorldMatrix(), frame);
    }
    transparent_.clear();
}

void GlesRenderer::DrawShapes(const FrameContext& frame) {
    std::vector<ShapeItem> items;
    auto depthOf = [&frame](const Vector3& p) { return Math::Dot(p - frame.cameraPosition, frame.cameraForward); };
    auto add = [&](ShapeItem::Kind kind, Renderer* r) {
        if (!r->enabled()) return;
        const Material* m = r->sharedMaterial().get();
        // A shape without a material takes queue 0 and is still drawn.
        items.push_back({kind, r, m, depthOf(r->transform().position()), m ? m->renderQueue() : 0, r->sortingOrder});
    };
    auto seen = [&](bool inView) {
        if (!inView) ++stats_.culled;
        return inView;
    };
    for (SpriteRenderer* s : scene_.sprites) {
        if (seen(frame.frustum.SeesSphere(s->transform().position(), SpriteRadius(*s))))
            add(ShapeItem::Kind::Sprite, s);
    }
    for (ParticleSystem* p : scene_.particles) {
        // The system is not culled as a whole, because its particles can be far from its own
        // position; each one is tested when its card is made.
        if (p->particleCount() > 0) add(ShapeItem::Kind::Particles, p);
    }
    for (LineRenderer* l : scene_.lines) {
        // A ribbon needs two points. The check also protects LineBounds from an empty list and the
        // division by the last index below from zero.
        if (l->positionCount() > 1 && seen(frame.frustum.Sees(LineBounds(*l)))) add(ShapeItem::Kind::Line, l);
    }
    if (items.empty()) return;
    // The same order as for blended meshes: queue, sorting order, then far to near.
    std::stable_sort(items.begin(), items.end(), [](const ShapeItem& a, const ShapeItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    ShapeGeometry geometry;
    std::vector<ShapeRun> runs;
    for (const ShapeItem& item : items) {
        // Remembered so that the quads this item adds can be counted afterwards.
        const std::size_t first = geometry.quadCount();
        const Color tint = MaterialTint(item.material);
        BlendMode blend = BlendOf(item.material, BlendMode::Transparent);
        if (item.kind == ShapeItem::Kind::Sprite) {
            const auto& s = *static_cast<SpriteRenderer*>(item.component);
            const Transform& t = s.transform();
            const Vector3 scale = t.lossyScale();
            // AddCard takes half extents: a sprite of size 2 by 1 at scale 3 gives 3 by 1.5.
            // Mirroring by a negative scale does not make the extents negative.
            const Vector2 half = s.size * 0.5f * Vector2(std::fabs(scale.x), std::fabs(scale.y));
            geometry.AddCard(t.position(), s.billboard ? frame.cameraRight : t.right(),
                             s.billboard ? frame.cameraUp : t.up(), half, tint * s.color,
                             static_cast<ShapeKind>(static_cast<int>(s.shape)));
        } else if (item.kind == ShapeItem::Kind::Particles) {
            const auto& p = *static_cast<ParticleSystem*>(item.component);
            // A value of zero, or no material at all, means a disc; other positive values are cut
            // to a whole number and taken as a ShapeKind.
            const float shapeValue = item.material ? item.material->GetFloat("_Shape") : 0.0f;
            const auto kind =
                shapeValue > 0.0f ? static_cast<ShapeKind>(static_cast<int>(shapeValue)) : ShapeKind::Disc;
            if (!item.material) blend = BlendMode::Additive;
            for (const Particle& particle : p.particles()) {
                const float half = 0.5f * p.SizeOf(particle);
                const Vector3 at = p.WorldPosition(particle);
                // A card facing the camera reaches at most its half diagonal from its middle.
                if (!seen(frame.frustum.SeesSphere(at, half * SQRT2))) continue;
                geometry.AddCard(at, frame.cameraRight, frame.cameraUp, Vector2(half), tint * p.ColorOf(particle),
                                 kind);
            }
        } else {
            const auto& l = *static_cast<LineRenderer*>(item.component);
            const std::vector<Vector3> points = l.WorldPositions();
            std::vector<float> widths;
            std::vector<Color> colors;
            const float last = static_cast<float>(points.size() - 1);
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Runs from 0 at the first point to 1 at the last; with five points the second one
                // gets 0.25.
                const float f = static_cast<float>(i) / last;
                widths.push_back(l.WidthAt(f));
                colors.push_back(tint * Math::Lerp(l.startColor, l.endColor, f));
            }
            geometry.AddRibbon(points, widths, colors, frame.cameraPosition, l.loop);
        }
        const std::size_t count = geometry.quadCount() - first;
        // An item may add nothing, for example when all its particles are out of view, and an
        // empty run would only cost a draw call.
        if (count == 0) continue;
        // Only neighbours are joined, since moving quads between runs would break the sorted
        // order. Transparent, Transparent, Additive, Transparent becomes three runs.
        if (!runs.empty() && runs.back().blend == blend) {
            runs.back().quadCount += count;
        } else {
            runs.push_back({blend, first, count});
        }
    }
    gl_.Enable(GL_DEPTH_TEST);
    // Cards and ribbons are flat and may show either side.
    gl_.Disable(GL_CULL_FACE);
    FlushShapes(geometry, runs, frame.viewProjection, frame);
}

void GlesRenderer::DrawInterface(Engine& engine, const FrameContext& frame) {
    interface_.Clear();
    if (engine.ui().BuildGeometry(interface_) == 0) return;
    // Follows BuildGeometry, so any change made to the atlas while the text was laid out reaches
    // the GPU before the quads that use it.
    UploadGlyphAtlas(engine.ui().fonts().atlas());
    // Samplers read unit 0 unless set otherwise, and this file sets none, so the atlas has to be
    // bound there.
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The scene's depth values must not hide the interface.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    // One run is enough because all quads blend alike; they are painted in the order they were
    // built.
    const std::vector<ShapeRun> runs{{BlendMode::Transparent, 0, interface_.quadCount()}};
    // Maps pixels to clip space with the origin at the bottom left: on a frame 540 wide, x = 270
    // lands on 0, the middle.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f, static_cast<float>(frame.height));
    FlushShapes(interface_, runs, pixels, frame);
}

void GlesRenderer::UploadGlyphAtlas(const GlyphAtlas& atlas) {
    if (!atlasTexture_) {
        gl_.GenTextures(1, &atlasTexture_);
        gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the new, still empty texture count as out of date, so the version check below does
        // not skip its first upload.
        atlasVersion_ = -1;
    }
    if (atlas.version == atlasVersion_ || atlas.height == 0) return;
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are one byte a pixel, while GL by default expects each to start at a multiple of four:
    // a width of 510 would be read as 512 and slant the glyphs.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.pixels.data());
    atlasVersion_ = atlas.version;
}

void GlesRenderer::FlushShapes(const ShapeGeometry& geometry, const std::vector<ShapeRun>& runs,
                               const glm::mat4& viewProjection, const FrameContext& frame) {
    const std::size_t quads = geometry.quadCount();
    if (quads == 0) return;
    gl_.BindVertexArray(shapeVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, shapeVertices_);
    // Replaces the whole store on each flush. The scene's shapes and the interface share this
    // buffer within a frame, and new storage lets the driver keep the old data until earlier draws
    // are done.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices().size() * sizeof(ShapeVertex)),
                   geometry.vertices().data(), GL_STREAM_DRAW);
    // The index pattern is the same for any quads, so the buffer is rewritten only to grow, at
    // least doubling: with room for 100, a need of 130 makes 200 and a need of 500 makes 500.
    if (quads > shapeIndexQuads_) {
        shapeIndexQuads_ = std::max(quads, shapeIndexQuads_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(shapeIndexQuads_ * 6);
        for (std::uint32_t q = 0; q < shapeIndexQuads_; ++q) {
            // Four corners make two triangles: quad 2 starts at vertex 8 and gives 8, 9, 10 and 8,
            // 10, 11.
            const std::uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data(), GL_STATIC_DRAW);
    }
    const Program* program = Use("Shape", frame);
    if (!program) return;
    // Use writes the camera's matrix only on the program's first use in a frame, so the matrix is
    // set here on every flush; otherwise the interface would be drawn with the scene's.
    program->Set("u_viewProjection", viewProjection);
    for (const ShapeRun& run : runs) {
        ApplyBlend(run.blend, false);
        // Six indices a quad at four bytes each: a run starting at quad 10 begins at index 60,
        // byte 240.
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                         ByteOffset(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    stats_.shapeQuads += static_cast<int>(quads);
}

}  // namespace Platform::Gles
