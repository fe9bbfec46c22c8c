/*
 * Mirrors announced analytics events into a JSON file, holding the same list in memory. ready_step
 * must run first: it settles the file name, loads or starts the list, and then subscribes to
 * PostHog's event_tracked signal. From then on each event becomes a record at the end of events_,
 * the list is trimmed, and write puts the whole list on disk again. An empty file_name_ is the
 * shared switch that turns writing off, while the list in memory still takes new events.
 */
#include "utilities/post_hog_debug_logger.h"

#include <filesystem>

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
    // Missing settings, missing preferences and an empty id all end in the same file,
    // debug_events_unknown.json.
    if (id.empty()) id = "unknown";
    file_name_ = "debug_events_" + id + ".json";
    const auto path = engine::user_files::resolve(file_name_);
    services_.console().log("Loading debug events from file: " + (path ? path->string() : file_name_));
    if (!engine::user_files::exists(file_name_)) {
        // Creates the file at once with an empty array, so an unreachable folder is already
        // reported at start-up and not at the first event.
        write();
    } else if (std::optional<std::string> text = engine::user_files::read_file(file_name_); !text) {
        // Left alone for this run: writing would replace records that could not be read.
        engine::log_warning("Failed to open debug events file " + file_name_ +
                            " for reading; it is left alone and this run keeps no debug events");
        file_name_.clear();
    } else if (!text->empty()) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which must be
        // tested before is_array is asked.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        const char* fault = parsed.is_discarded() ? "Failed to parse debug events JSON in "
                            : !parsed.is_array()  ? "No array of debug events in "
                                                  : nullptr;
        if (fault) {
            // The broken text is kept beside the new log, which starts empty.
            const std::string aside = file_name_ + ".broken";
            const bool kept = engine::user_files::write_file(aside, *text);
            engine::log_warning(std::string(fault) + file_name_ +
                                (kept ? "; kept as " + aside : "; it could not be kept aside") + ", starting an empty list");
            // Without a copy set aside, the next write would destroy the only broken text, so
            // writing is switched off for this run.
            if (!kept) file_name_.clear();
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
            // The text is parsed back so that the properties are stored as a nested object and not
            // as one quoted string.
            record["properties"] = nlohmann::ordered_json::parse(PostHog::to_json_text(properties));
            record["timestamp"] = services_.real_time_msec();
            // A loaded list is not cut on loading, so one event can drop many records: 1500 loaded
            // plus this one makes 1501, and the oldest 501 go.
            events_.push_back(std::move(record));
            // The log is bounded: the oldest records go first.
            if (events_.size() > MAX_EVENTS) events_.erase(events_.begin(), events_.end() - MAX_EVENTS);
            write();
        },
        this);
}

// Rewrites the complete file on each call, and gathers the three kinds of failure in one error
// text so that a single place decides whether to warn.
void PostHogDebugLogger::write() {
    if (services_.flags().release || file_name_.empty()) return;
    // Written without the file layer's own warning, so a file out of reach is told once, not at
    // every event.
    std::string error;
    const auto path = engine::user_files::resolve(file_name_);
    if (!path) {
        error = "'" + file_name_ + "' is no name in the user data folder";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(path->parent_path(), ec);
        if (ec) error = "'" + path->string() + "': cannot create its folder: " + ec.message();
        else if (engine::user_files::write_file_at(*path, events_.dump(1, '\t'), &error)) error.clear();
        else if (error.empty()) error = "'" + path->string() + "'";
    }
    if (error.empty()) {
        // A success rearms the warning, so a later failure after a recovery is reported again.
        write_failed_ = false;
        return;
    }
    // The events keep going into the list while the file stays out of reach.
    if (write_failed_) return;
    write_failed_ = true;
    engine::log_warning("Failed to write the debug events file: " + error);
}
