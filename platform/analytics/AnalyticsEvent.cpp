/*
 * Turns analytics events into JSON. ToJson writes the service, event and name for each kind, then
 * adds the members that belong to that kind alone, taking its fixed words from the name functions
 * and its level fields from FieldsToJson.
 */
#include "platform/analytics/AnalyticsEvent.h"

namespace Platform {

const char* AnalyticsServiceName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::LevelStart:
        case AnalyticsEventKind::LevelComplete:
        case AnalyticsEventKind::LevelQuit:
            return "standard";
        case AnalyticsEventKind::Progression:
        case AnalyticsEventKind::Design:
            // Design events share the progression service, though their event name stays "design".
            return "progression";
    }
    // Reached only by a value that names no kind.
    return "standard";
}

const char* AnalyticsEventName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::LevelStart:
            return "levelStart";
        case AnalyticsEventKind::LevelComplete:
            return "levelComplete";
        case AnalyticsEventKind::LevelQuit:
            return "levelQuit";
        case AnalyticsEventKind::Progression:
            return "progression";
        case AnalyticsEventKind::Design:
            return "design";
    }
    return "levelStart";
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

nlohmann::ordered_json FieldsToJson(const AnalyticsFields& fields) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const AnalyticsField& field : fields) {
        // The visit stores the value under its own type, so numbers are not turned into text. A
        // repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives a=3,
        // b=2.
        std::visit([&](auto value) { out[field.key] = value; }, field.value);
    }
    return out;
}

nlohmann::json ToJson(const AnalyticsEvent& event) {
    nlohmann::json out;
    out["service"] = AnalyticsServiceName(event.kind);
    out["event"] = AnalyticsEventName(event.kind);
    out["name"] = event.name;
    switch (event.kind) {
        case AnalyticsEventKind::LevelStart:
        case AnalyticsEventKind::LevelComplete:
        case AnalyticsEventKind::LevelQuit:
            out["index"] = event.levelIndex;
            // Converting to plain json sorts the keys by name, so the order kept by FieldsToJson
            // is lost here. A present but empty list still gives an empty object.
            if (event.fields) out["fields"] = nlohmann::json(FieldsToJson(*event.fields));
            break;
        case AnalyticsEventKind::Progression:
            out["status"] = ProgressionStatusName(event.status);
            // Tests whether a score is present, not its value, so a score of 0 is written.
            if (event.score) out["score"] = *event.score;
            break;
        case AnalyticsEventKind::Design:
            out["value"] = event.value;
            break;
    }
    return out;
}

}  // namespace Platform
