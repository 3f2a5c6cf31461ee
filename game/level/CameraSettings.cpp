/*
 * Keeps the steady-view choice in the player's preferences as 1 or 0, reading it afresh on each
 * call instead of caching it.
 */
#include "game/level/CameraSettings.h"

#include "platform/core/Engine.h"

namespace Plenara {

bool CameraSettings::Steady(Platform::Engine& engine) { return engine.preferences().GetInt(STEADY_CAMERA, 0) != 0; }

void CameraSettings::SetSteady(Platform::Engine& engine, bool on) {
    engine.preferences().SetInt(STEADY_CAMERA, on ? 1 : 0);
    engine.log().Info(on ? "Steady camera on" : "Steady camera off");
}

}  // namespace Plenara
