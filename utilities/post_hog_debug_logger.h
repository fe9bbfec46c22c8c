#pragma once
// PostHogDebugLogger: in development builds, keeps every announced analytics
// event in "debug_events_<install id>.json" in the user data folder, so the
// makers can see what would be sent. Release builds do nothing. The list
// keeps the newest MAX_EVENTS records.
//
// A broken file (not JSON, not a list) is kept aside as "<name>.broken" and
// the list starts empty; an unreadable one is left alone and the run keeps
// no file; a file that cannot be written is reported once. Each gives one
// warning and the game goes on.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

class Services;

class PostHogDebugLogger : public engine::Object {
    ENGINE_CLASS(PostHogDebugLogger, engine::Object)

public:
    static constexpr std::size_t MAX_EVENTS = 1000;

    explicit PostHogDebugLogger(Services& services);
    void ready_step();

    const nlohmann::ordered_json& events() const { return events_; }
    /// The log's file name; empty in release builds and when the file is left alone.
    const std::string& file_name() const { return file_name_; }

private:
    void write();

    Services& services_;
    std::string file_name_;
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
    bool write_failed_ = false;
};
