#include "platform/backends/web/WebAnalyticsSink.h"

#include <utility>

namespace Platform::Web {

WebAnalyticsSink::WebAnalyticsSink(std::string key, Reporter reporter)
    : lines_(std::move(key), MAX_LINES), reporter_(std::move(reporter)) {}

void WebAnalyticsSink::Write(const AnalyticsEvent& event) {
    if (lines_.Append(ToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) return;
    // Storage full or switched off: said once, and play goes on.
    if (!reported_ && reporter_)
        reporter_("analytics: the browser refused to store an event in '" + lines_.key() + "'");
    reported_ = true;
}

}  // namespace Platform::Web
