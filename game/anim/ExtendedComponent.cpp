/*
 * Runs a delayed action as a coroutine: Delay starts the task, which keeps its own copy of the
 * action while waiting.
 */
#include "game/anim/ExtendedComponent.h"

namespace Plenara {

void ExtendedComponent::Delay(float time, std::function<void()> onComplete) {
    StartCoroutine(DelayTask(time, std::move(onComplete)));
}

Platform::Task ExtendedComponent::DelayTask(float time, std::function<void()> onComplete) {
    co_await Platform::Seconds{time};
    onComplete();
}

}  // namespace Plenara
