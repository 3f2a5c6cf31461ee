#include "platform/services/Application.h"

#include <cstddef>

namespace Platform {

void Application::OpenURL(std::string url) {
    openedURLs_.push_back(std::move(url));
    if (urlHandler_) urlHandler_(openedURLs_.back());
}

void Application::Vibrate(int milliseconds) {
    if (!canVibrate || milliseconds <= 0) return;
    // A record, not a log: a long session must not grow it without end.
    constexpr std::size_t KEPT = 1000;
    if (vibrations_.size() >= KEPT) vibrations_.erase(vibrations_.begin());
    vibrations_.push_back(milliseconds);
    if (vibrationHandler_) vibrationHandler_(milliseconds);
}

}  // namespace Platform
