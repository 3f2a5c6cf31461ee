/*
 * Turns each call on the two clients into one AnalyticsEvent and passes it to
 * AnalyticsServices::Send, which writes it to the sink, if one is set, and then records it. The
 * builders fill in what their kind needs and leave the other members at their defaults, so a
 * reader has to look at kind first.
 */
#include "platform/analytics/AnalyticsServices.h"

#include <utility>

namespace Platform {

void StandardEvents::LevelStart(const std::string& sceneName, int sceneIndex, std::optional<AnalyticsFields> fields) {
    Send(AnalyticsEventKind::LevelStart, sceneName, sceneIndex, std::move(fields));
}

void StandardEvents::LevelComplete(const std::string& sceneName, int sceneIndex,
                                   std::optional<AnalyticsFields> fields) {
    Send(AnalyticsEventKind::LevelComplete, sceneName, sceneIndex, std::move(fields));
}

void StandardEvents::LevelQuit(const std::string& sceneName, int sceneIndex, std::optional<AnalyticsFields> fields) {
    Send(AnalyticsEventKind::LevelQuit, sceneName, sceneIndex, std::move(fields));
}

void StandardEvents::Send(AnalyticsEventKind kind, const std::string& sceneName, int sceneIndex,
                          std::optional<AnalyticsFields> fields) {
    AnalyticsEvent event;
    event.kind = kind;
    event.name = sceneName;
    event.levelIndex = sceneIndex;
    event.fields = std::move(fields);
    services_.Send(std::move(event));
}

void ProgressionClient::ProgressionEvent(ProgressionStatus status, const std::string& progression,
                                         std::optional<int> score) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::Progression;
    event.name = progression;
    event.status = status;
    event.score = score;
    services_.Send(std::move(event));
}

void ProgressionClient::DesignEvent(const std::string& identifier, float value) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::Design;
    event.name = identifier;
    event.value = value;
    services_.Send(std::move(event));
}

void AnalyticsServices::Send(AnalyticsEvent event) {
    // The sink is served before the event is moved into the record, because afterwards its strings
    // and fields could no longer be relied on.
    if (sink_) sink_->Write(event);
    recorded_.push_back(std::move(event));
    // The deque holds 10001 events for a moment; removing the oldest brings it back to 10000.
    if (recorded_.size() > RECORD_LIMIT) {
        recorded_.pop_front();
        ++dropped_;
    }
}

}  // namespace Platform
