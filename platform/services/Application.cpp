/*
 * Stores each requested web address, then passes the stored copy to any handler.
 */
#include "platform/services/Application.h"

namespace Platform {

void Application::OpenURL(std::string url) {
    openedURLs_.push_back(std::move(url));
    if (urlHandler_) urlHandler_(openedURLs_.back());
}

}  // namespace Platform
