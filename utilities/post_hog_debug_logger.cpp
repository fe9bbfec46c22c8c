#include "utilities/post_hog_debug_logger.h"

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "utilities/console.h"
#include "utilities/post_hog.h"
#include "utilities/services.h"
#include "utilities/settings.h"

ENGINE_REGISTER_CLASS(PostHogDebugLogger)

PostHogDebugLogger::PostHogDebugLogger(Services& services) : services_(services) {}

void PostHogDebugLogger::ready_step() {
    if (services_.flags().release) return;
    const Settings* settings = services_.find<Settings>();
    std::string id = settings && settings->user_prefs ? settings->user_prefs->user_distinct_id : "";
    if (id.empty()) id = "unknown";
    file_name_ = "debug_events_" + id + ".json";
    const auto path = engine::user_files::resolve(file_name_);
    services_.console().log("Loading debug events from file: " + (path ? path->string() : file_name_));
    if (!engine::user_files::exists(file_name_)) {
        write();
    } else if (std::optional<std::string> text = engine::user_files::read_file(file_name_); !text) {
        engine::log_warning("Failed to open debug events file for reading");
        write();
    } else if (!text->empty()) {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (parsed.is_discarded()) {
            engine::log_warning("Failed to parse debug events JSON");
        } else if (!parsed.is_array()) {
            engine::log_warning("Debug events file does not contain an array");
        } else {
            events_ = std::move(parsed);
            services_.console().log("Loaded " + std::to_string(events_.size()) + " debug events from file");
        }
    }
    PostHog* post_hog = services_.find<PostHog>();
    if (!post_hog) return;
    post_hog->event_tracked.connect(
        [this](const std::string& event, const engine::VariantMap& properties) {
            nlohmann::ordered_json record = nlohmann::ordered_json::object();
            record["event"] = event;
            record["properties"] = nlohmann::ordered_json::parse(PostHog::to_json_text(properties));
            record["timestamp"] = services_.real_time_msec();
            events_.push_back(std::move(record));
            // The log is bounded: the oldest records go first.
            if (events_.size() > MAX_EVENTS) events_.erase(events_.begin(), events_.end() - MAX_EVENTS);
            write();
        },
        this);
}

void PostHogDebugLogger::write() {
    if (services_.flags().release || file_name_.empty()) return;
    if (!engine::user_files::write_file(file_name_, events_.dump(1, '\t'))) {
        const auto path = engine::user_files::resolve(file_name_);
        engine::log_warning("Failed to open debug events file for writing: " + (path ? path->string() : file_name_));
    }
}
