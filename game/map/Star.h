#pragma once
// A spinning decoration: a quarter turn per second about its own up axis.

#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class Star : public Platform::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 90.0f;

protected:
    void Update() override;
};

}  // namespace Plenara
