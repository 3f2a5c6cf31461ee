#include "game/pieces/Piece.h"

#include "platform/render/Renderer.h"

namespace Plenara {

void Piece::Start() { renderer = gameObject().GetComponent<Platform::Renderer>(); }

void Piece::WriteShading(Platform::Material& material, const Platform::Vector3& up, const Platform::Vector3& right,
                         const Platform::Vector3& forward, float cameraDistance) {
    material.SetVector("_UpVector", Platform::Vector4(up, 0.0f));
    // The front tone goes with the creature's right axis, the side tone with its forward axis.
    material.SetVector("_FrontVector", Platform::Vector4(right, 0.0f));
    material.SetVector("_SideVector", Platform::Vector4(forward, 0.0f));
    material.SetFloat("_DistanceFallofStart", cameraDistance + 1.0f);
    material.SetFloat("_DistanceFallofEnd", cameraDistance + 6.0f);
}

}  // namespace Plenara
