#pragma once
// The page's view of a running game, as JSON for its debug hook (the
// browser test reads it): the scene, the level controller, the creature,
// the camera, the canvas and the loop's figures.

#include <nlohmann/json.hpp>

namespace Platform {
class Engine;
namespace Web {
class WebLoop;
}
}  // namespace Platform

namespace Plenara::Web {

nlohmann::json PageState(Platform::Engine& engine, const Platform::Web::WebLoop& loop);

}  // namespace Plenara::Web
