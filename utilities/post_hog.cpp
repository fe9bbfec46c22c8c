/*
 * Sends analytics events as JSON posts in the background. track_event checks platform and consent,
 * merges the caller's properties with the common ones, and hands the finished body to the poster.
 * Failures gather in the poster until log_failures takes them, once a frame or in a flush.
 */
#include "utilities/post_hog.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "utilities/play_time_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/variant_json.h"

ENGINE_REGISTER_CLASS(PostHog)

std::string PostHog::to_json_text(const engine::VariantMap& properties) { return variant_map_to_json<nlohmann::ordered_json>(properties).dump(); }

PostHog::PostHog(Services& services) : services_(services) {}

// Waits for posts still under way, so that their failures are logged too.
PostHog::~PostHog() { flush(); }

void PostHog::ready_step() {
    // Failed posts are reported on the game's thread, once a frame.
    services_.tree().process_frame.connect([this] { log_failures(); }, this);
}

AnalyticsCommonProperties PostHog::common_properties() const {
    AnalyticsCommonProperties c;
    const BuildFlags& f = services_.flags();
    if (const Settings* settings = services_.find<Settings>(); settings && settings->user_prefs) {
        c.distinct_id = settings->user_prefs->user_distinct_id;
        c.game_language = settings->user_prefs->language;
    }
    if (save_distinct_id_source) c.save_distinct_id = save_distinct_id_source();
    c.game_version = f.readable_version();
    if (const PlayTimeService* clock = services_.find<PlayTimeService>()) {
        // The cast drops the fraction: 59.9 s is sent as 59.
        c.play_time = static_cast<std::int64_t>(clock->time());
        c.valid_save = clock->is_valid();
    }
    c.is_web = f.web;
    // The page's host name needs the web page bridge; other builds send it empty.
    c.hostname = "";
    c.is_demo = f.demo_build;
    return c;
}

engine::VariantMap PostHog::merged_properties(const engine::VariantMap& properties) const {
    const AnalyticsCommonProperties c = common_properties();
    engine::VariantMap merged;
    merged.set("distinct_id", c.distinct_id);
    merged.set("save_distinct_id", c.save_distinct_id);
    merged.set("game_version", c.game_version);
    merged.set("play_time", c.play_time);
    merged.set("valid_save", c.valid_save);
    merged.set("is_web", c.is_web);
    merged.set("hostname", c.hostname);
    merged.set("game_language", c.game_language);
    merged.set("is_demo", c.is_demo);
    // The common properties are set first and win: a caller's own "play_time" is dropped, while a
    // new key is added.
    for (const auto& [key, value] : properties)
        if (!merged.has(key)) merged.set(key, value);
    return merged;
}

std::string PostHog::event_body(const std::string& event_name, const engine::VariantMap& properties) const {
    const Settings* settings = services_.find<Settings>();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Without settings the body carries the built-in default key.
    body["api_key"] = settings ? settings->analytics_api_key : std::string(Settings::DEFAULT_ANALYTICS_API_KEY);
    body["event"] = event_name;
    body["properties"] = variant_map_to_json<nlohmann::ordered_json>(merged_properties(properties));
    return body.dump();
}

void PostHog::track_event(const std::string& event_name, const engine::VariantMap& properties) {
    const BuildFlags& f = services_.flags();
    if (f.mobile) return;
    const Settings* settings = services_.find<Settings>();
    // Missing settings or preferences count as no consent.
    const bool consent = settings && settings->user_prefs && settings->user_prefs->enable_analytics;
    // With DEBUG on, an event without consent still reaches the event_tracked listeners, but the
    // next test keeps it from being posted.
    if (!consent && !DEBUG) return;
    if (!f.release || DEBUG) event_tracked.emit(event_name, merged_properties(properties));
    // Consent can be true only when settings exists, so the pointer is good from here on. An empty
    // host turns posting off.
    if (!consent || settings->analytics_host.empty()) return;
    poster_.post(settings->analytics_host + ENDPOINT_PATH, event_body(event_name, properties));
}

void PostHog::flush() {
    // The wait comes first, so failures of the last posts are in the list when it is logged.
    poster_.wait_idle();
    log_failures();
}

void PostHog::log_failures() {
    for (const std::string& line : poster_.take_failures()) engine::log_warning(line);
}
