#pragma once
// Draws a mesh with the object's transform. A static renderer promises that
// its object does not move; the renderer backend merges static meshes that
// share a material into a few large batches and rebuilds them only when a
// static renderer changes (moved anyway, mesh or material swapped, shown or
// hidden).

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace Platform {

class MeshRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<MeshRenderer>& f);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    bool isStatic() const { return static_; }
    void SetStatic(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool static_ = false;
};

}  // namespace Platform
