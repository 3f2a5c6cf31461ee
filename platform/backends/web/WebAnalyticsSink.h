#pragma once
// The browser's analytics client: each event as one JSON line in the
// browser's storage, the newest MAX_LINES kept, so a designer can read
// where a player got to (localStorage "plenara.analytics") and storage
// never fills up. Nothing goes over the network.

#include "platform/analytics/AnalyticsSink.h"
#include "platform/backends/web/WebStorage.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Platform::Web {

class WebAnalyticsSink : public AnalyticsSink {
public:
    static constexpr std::size_t MAX_LINES = 2000;
    using Reporter = std::function<void(const std::string&)>;

    WebAnalyticsSink(std::string key, Reporter reporter);
    void Write(const AnalyticsEvent& event) override;

private:
    StoredLines lines_;
    Reporter reporter_;
    bool reported_ = false;
};

}  // namespace Platform::Web
