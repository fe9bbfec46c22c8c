#pragma once
// What gameplay asks of the analytics client: send one event with its
// properties (the client adds the common ones and respects the player's
// consent). Until the client exists a stand-in logs the event.

#include <string>

#include "engine/core/variant.h"

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Sends `event_name` ("Level Ended") with `properties`, in their order.
    virtual void track_event(const std::string& event_name, const engine::VariantMap& properties) = 0;
};
