#pragma once
// The platform's two analytics service clients and where their events go.
//
// The standard-events service takes level events with the scene's name and
// index and an optional dictionary; the progression client takes progression
// events (status, name, optional score) and design events (identifier,
// value), and wants initialising once. Both hand every event, in the order
// sent, to one sink (none by default: the events are only recorded), and the
// services keep the latest events in memory so a headless trace can list
// them.

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsSink.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class AnalyticsServices;

class StandardEvents {
public:
    explicit StandardEvents(AnalyticsServices& services) : services_(services) {}

    void LevelStart(const std::string& sceneName, int sceneIndex, std::optional<AnalyticsFields> fields = std::nullopt);
    void LevelComplete(const std::string& sceneName, int sceneIndex,
                       std::optional<AnalyticsFields> fields = std::nullopt);
    void LevelQuit(const std::string& sceneName, int sceneIndex, std::optional<AnalyticsFields> fields = std::nullopt);

private:
    void Send(AnalyticsEventKind kind, const std::string& sceneName, int sceneIndex,
              std::optional<AnalyticsFields> fields);
    AnalyticsServices& services_;
};

class ProgressionClient {
public:
    explicit ProgressionClient(AnalyticsServices& services) : services_(services) {}

    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                          std::optional<int> score = std::nullopt);
    void DesignEvent(const std::string& identifier, float value);

private:
    AnalyticsServices& services_;
    bool initialized_ = false;
};

class AnalyticsServices {
public:
    // The newest events kept for traces; older ones go and are counted.
    static constexpr std::size_t RECORD_LIMIT = 10000;

    AnalyticsServices() : standard_(*this), progression_(*this) {}

    StandardEvents& standardEvents() { return standard_; }
    ProgressionClient& progression() { return progression_; }

    // Where events go from now on; null stores nothing.
    void SetSink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }
    AnalyticsSink* sink() const { return sink_.get(); }

    const std::deque<AnalyticsEvent>& recorded() const { return recorded_; }
    std::size_t droppedRecords() const { return dropped_; }

private:
    friend class StandardEvents;
    friend class ProgressionClient;
    void Send(AnalyticsEvent event);

    StandardEvents standard_;
    ProgressionClient progression_;
    std::unique_ptr<AnalyticsSink> sink_;
    std::deque<AnalyticsEvent> recorded_;
    std::size_t dropped_ = 0;
};

}  // namespace Platform
