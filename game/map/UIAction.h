#pragma once
// What one of the map's buttons does.

#include <string_view>

namespace Plenara {

enum class UIAction { Audio = 0, Facebook = 1, Twitter = 2, Settings = 3 };

bool EnumFromName(std::string_view name, UIAction& out);

}  // namespace Plenara
