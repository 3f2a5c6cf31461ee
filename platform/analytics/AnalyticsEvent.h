#pragma once
// One event sent to the platform's analytics services, as it is recorded and
// stored: a standard level event (level start, complete, quit with the
// scene's name and index and an optional dictionary of values), a
// progression event (a status, a progression name, an optional score) or a
// design event (an identifier and a value).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

enum class AnalyticsEventKind { LevelStart, LevelComplete, LevelQuit, Progression, Design };
enum class ProgressionStatus { Start, Complete, Fail };

// One entry of a standard event's dictionary: an integer or a float.
struct AnalyticsField {
    std::string key;
    std::variant<int, float> value;
};
using AnalyticsFields = std::vector<AnalyticsField>;

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::LevelStart;
    // The scene's name (standard events), the progression's name, or the
    // design event's identifier.
    std::string name;
    int levelIndex = -1;                    // standard events
    std::optional<AnalyticsFields> fields;  // standard events; none for a level start
    ProgressionStatus status = ProgressionStatus::Start;
    std::optional<int> score;  // progression events
    float value = 0.0f;        // design events
};

// "standard" for the level events, "progression" for progression and design events.
const char* AnalyticsServiceName(AnalyticsEventKind kind);
// "levelStart", "levelComplete", "levelQuit", "progression", "design".
const char* AnalyticsEventName(AnalyticsEventKind kind);
// "start", "complete", "fail".
const char* ProgressionStatusName(ProgressionStatus status);

// The dictionary as a JSON object, keys in their order of sending.
nlohmann::ordered_json FieldsToJson(const AnalyticsFields& fields);
// The whole event, as the headless trace lists it: only the parts its kind has.
nlohmann::json ToJson(const AnalyticsEvent& event);

}  // namespace Platform
