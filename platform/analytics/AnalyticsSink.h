#pragma once
// Where the analytics services hand their events: an embedded database on
// the desktop, nothing at all where none is wanted. A sink never stops the
// game: what it cannot store it reports, and play goes on.

#include "platform/analytics/AnalyticsEvent.h"

namespace Platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Called on the main thread, once per event, in the order of sending.
    virtual void Write(const AnalyticsEvent& event) = 0;
};

}  // namespace Platform
