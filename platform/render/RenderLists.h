#pragma once
// The drawn things and cameras of an engine, kept as they are enabled and
// disabled rather than searched for every frame. Each list stays in creation
// order (object, then place on the object), so draw order and the main
// camera are those of a walk over the scene.

#include <vector>

namespace Platform {

class Camera;
class Component;
class Engine;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SpriteRenderer;

class RenderLists {
public:
    static RenderLists& Of(Engine& engine);
    static const RenderLists& Of(const Engine& engine);

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    // Enabled, on active objects; one destroyed this frame may linger until
    // the frame ends.
    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<ParticleSystem*>& particles() const { return particles_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Whether a was made before b.
    static bool CreatedBefore(const Component& a, const Component& b);

private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<Camera*> cameras_;
};

}  // namespace Platform
