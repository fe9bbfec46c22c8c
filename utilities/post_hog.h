#pragma once
// PostHog: sends one analytics event per call as a JSON post, with the
// common properties added. Nothing is sent on mobile or while the player has
// analytics switched off. Development builds also announce every event on
// `event_tracked` for the event log.

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "utilities/analytics_common_properties.h"
#include "utilities/analytics_poster.h"
#include "utilities/analytics_service.h"

class Services;

class PostHog : public engine::Object, public AnalyticsService {
    ENGINE_CLASS(PostHog, engine::Object)

public:
    /// Announces events in every build and with analytics off (posting still needs consent).
    static constexpr bool DEBUG = false;
    static constexpr const char* ENDPOINT_PATH = "/i/v0/e/";

    explicit PostHog(Services& services);
    ~PostHog() override;
    void ready_step();

    void track_event(const std::string& event_name, const engine::VariantMap& properties) override;
    AnalyticsCommonProperties common_properties() const;
    /// A property map as compact JSON.
    static std::string to_json_text(const engine::VariantMap& properties);
    /// The body posted for an event: {"api_key", "event", "properties"}, compact JSON.
    std::string event_body(const std::string& event_name, const engine::VariantMap& properties) const;
    /// Waits for the posts in flight and logs their failures (tests, shutdown).
    void flush();

    engine::Signal<std::string, engine::VariantMap> event_tracked;
    /// The loaded save's id; the composition root connects it to the save system.
    std::function<std::string()> save_distinct_id_source;

private:
    engine::VariantMap merged_properties(const engine::VariantMap& properties) const;
    void log_failures();

    Services& services_;
    AnalyticsPoster poster_;
};
