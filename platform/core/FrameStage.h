#pragma once
// A service that takes part in the engine's frame at fixed points, so the
// core can run the frame without knowing the services above it (audio,
// physics contacts, scene loads). The engine calls its stages in the order
// they were added.

namespace Platform {

class FrameStage {
public:
    virtual ~FrameStage() = default;

    // First in the frame, before input is read: the services' clocks.
    virtual void BeginFrame(float /*deltaTime*/) {}
    // After the scene-start handlers still due, before the per-frame handlers.
    virtual void BeforeUpdates() {}
    // Objects marked destroyed are about to be freed; drop what points at them.
    virtual void ObjectsDestroying() {}
    // Last in the frame, after destruction.
    virtual void EndFrame() {}
    // Between frames, objects were put back into a state without moving
    // there: what the stage carries from frame to frame is taken as it stands now.
    virtual void StateRestored() {}
};

}  // namespace Platform
