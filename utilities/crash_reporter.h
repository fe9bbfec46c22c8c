#pragma once
// Our own crash and error reporting client. It keeps a trail of breadcrumbs,
// the user and named contexts, and turns captured events into JSON reports.
// Events go through the before-send hook first; a kept report is handed to
// the transport, which by default writes one file per report into
// "crash_reports" in the user data folder. A network transport can replace
// it later without touching the callers.
//
// start() is called once, from the entry step of a release build. Before
// that, breadcrumbs, user and context are still recorded, but nothing is
// ever sent.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variant.h"

struct CrashException {
    std::string type;
    /// The exception's text; the before-send hook reads the first one's.
    std::string value;
};

struct CrashEvent {
    std::string message;
    std::string level = "error";
    std::vector<CrashException> exceptions;
};

struct CrashBreadcrumb {
    std::string message;
    std::string type = "default";
    std::string level = "info";
    engine::VariantMap data;
    int64_t timestamp_msec = 0;
};

class CrashReporter {
public:
    struct Options {
        bool debug = false;
        std::string release;
        std::string environment;
        /// Returns the event to send it, nothing to drop it.
        std::function<std::optional<CrashEvent>(CrashEvent)> before_send;
    };
    struct User {
        std::string id;
        std::string ip_address;
        std::string email;
        std::string username;
    };
    /// Delivers one report (JSON text); false when it could not be delivered.
    using Transport = std::function<bool(const std::string& report_json)>;

    /// Older breadcrumbs fall off the trail beyond this many.
    static constexpr size_t MAX_BREADCRUMBS = 100;

    /// `client_present` false models a platform without the client: no
    /// breadcrumbs can be created there. A null transport writes files.
    CrashReporter(bool client_present, Transport transport, std::function<int64_t()> clock_msec);

    /// Starts the client once; later calls are ignored with a warning.
    void start(const std::function<void(Options&)>& configure);
    bool is_started() const { return started_; }
    const Options& options() const { return options_; }

    /// A new breadcrumb, or nothing on a platform without the client.
    std::optional<CrashBreadcrumb> create_breadcrumb(std::string message) const;
    /// Joins the trail sent with later reports; works before start too.
    void add_breadcrumb(CrashBreadcrumb crumb);
    const std::deque<CrashBreadcrumb>& breadcrumbs() const { return breadcrumbs_; }

    void set_context(const std::string& name, engine::VariantMap values);
    const engine::VariantMap* context(const std::string& name) const;
    void set_user(User user);
    const User& user() const { return user_; }

    /// Runs the hook and delivers the report. False when not started,
    /// dropped by the hook, or when the transport failed.
    bool capture_event(CrashEvent event);
    /// Shorthand for an event with just a message.
    bool capture_message(std::string message, std::string level = "error");
    /// Reports delivered so far.
    int sent_count() const { return sent_count_; }

    /// The JSON report for an event with everything attached.
    std::string build_report(const CrashEvent& event) const;

    /// Writes each report as a new file in `folder` (made on demand).
    static Transport file_transport(std::filesystem::path folder);
    /// "crash_reports" in the per-user data folder.
    static std::filesystem::path default_report_folder();

private:
    bool client_present_;
    Transport transport_;
    std::function<int64_t()> clock_msec_;
    bool started_ = false;
    Options options_;
    std::deque<CrashBreadcrumb> breadcrumbs_;
    std::vector<std::pair<std::string, engine::VariantMap>> contexts_;
    User user_;
    int sent_count_ = 0;
};
