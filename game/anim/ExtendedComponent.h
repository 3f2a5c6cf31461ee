#pragma once
// A component that can call an action once, a number of seconds from now.

#include "platform/core/Component.h"

#include <functional>

namespace Plenara {

class ExtendedComponent : public Platform::Component {
public:
    // Calls onComplete once, on the first frame at which `time` seconds of
    // frame time have passed; never inside this call, even for 0 or less.
    // The call is dropped if the object is deactivated or destroyed first, or
    // the component stops all its tasks.
    void Delay(float time, std::function<void()> onComplete);

    // The waiting task itself, not yet started.
    static Platform::Task DelayTask(float time, std::function<void()> onComplete);
};

}  // namespace Plenara
