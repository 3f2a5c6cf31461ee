#pragma once
// Which of a walk node's four edges a direction points at.

namespace Plenara {

enum class CurveDirection {
    none = 0,  // no single edge is closest
    forward = 1,
    right = 2,
    back = 3,
    left = 4,
};

}  // namespace Plenara
