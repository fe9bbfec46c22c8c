/*
 * Collects breadcrumbs, named contexts and a user, then folds them all into a JSON report each
 * time an event is captured. An event passes from capture_event through the before_send hook to
 * build_report, and the resulting text goes to the transport. The constructor fills in a missing
 * transport or clock, so the later steps call both without a check. Capturing needs a successful
 * start first, while the trail, contexts and user can be filled earlier and appear in the first
 * report.
 */
#include "utilities/crash_reporter.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "utilities/variant_json.h"

namespace {

// Turns 16 random bytes into 32 lower-case hex digits.
std::string random_event_id() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // A report without a unique id is still worth keeping.
        for (auto& b : bytes) b = static_cast<unsigned char>(std::rand());
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first, so the digits read in the usual order: byte 0xA7 gives 'a' from 0xA7 >>
        // 4 = 10, then '7' from 0xA7 & 15 = 7.
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

} // namespace

CrashReporter::CrashReporter(bool client_present, Transport transport, std::function<int64_t()> clock_msec)
    : client_present_(client_present), transport_(std::move(transport)), clock_msec_(std::move(clock_msec)) {
    if (!transport_) transport_ = file_transport(default_report_folder());
    // Without a clock, every timestamp in breadcrumbs and reports is 0.
    if (!clock_msec_) clock_msec_ = [] { return int64_t{0}; };
}

void CrashReporter::start(const std::function<void(Options&)>& configure) {
    if (started_) {
        engine::log_warning("CrashReporter: already started");
        return;
    }
    // Returns with started_ still false, so capture_event keeps refusing on such a platform.
    if (!client_present_) return;
    // configure fills a local copy that is stored after it returns; if it throws, the reporter
    // stays unstarted with its old options.
    Options options;
    if (configure) configure(options);
    options_ = std::move(options);
    started_ = true;
}

// The time is taken here, not in add_breadcrumb, so a crumb added late still shows when it was
// created.
std::optional<CrashBreadcrumb> CrashReporter::create_breadcrumb(std::string message) const {
    if (!client_present_) return std::nullopt;
    CrashBreadcrumb crumb;
    crumb.message = std::move(message);
    crumb.timestamp_msec = clock_msec_();
    return crumb;
}

void CrashReporter::add_breadcrumb(CrashBreadcrumb crumb) {
    if (!client_present_) return;
    // With 100 crumbs held, adding one more drops the oldest.
    breadcrumbs_.push_back(std::move(crumb));
    while (breadcrumbs_.size() > MAX_BREADCRUMBS) breadcrumbs_.pop_front();
}

// Replaces the whole map under an existing name and merges nothing: setting {a, b} and then {c}
// leaves just {c}.
void CrashReporter::set_context(const std::string& name, engine::VariantMap values) {
    for (auto& [n, v] : contexts_) {
        if (n == name) {
            v = std::move(values);
            return;
        }
    }
    contexts_.emplace_back(name, std::move(values));
}

// The pointer leads into contexts_, so don't keep it across a set_context call: a new name can
// make the vector move its elements.
const engine::VariantMap* CrashReporter::context(const std::string& name) const {
    for (const auto& [n, v] : contexts_)
        if (n == name) return &v;
    return nullptr;
}

void CrashReporter::set_user(User user) { user_ = std::move(user); }

bool CrashReporter::capture_event(CrashEvent event) {
    if (!started_) return false;
    if (options_.before_send) {
        std::optional<CrashEvent> kept = options_.before_send(std::move(event));
        if (!kept) return false;
        // The original event was moved into the hook, so the report must be built from what the
        // hook gave back, including its changes.
        event = std::move(*kept);
    }
    if (!transport_(build_report(event))) return false;
    ++sent_count_;
    return true;
}

bool CrashReporter::capture_message(std::string message, std::string level) {
    CrashEvent event;
    event.message = std::move(message);
    event.level = std::move(level);
    return capture_event(std::move(event));
}

std::string CrashReporter::build_report(const CrashEvent& event) const {
    nlohmann::json report;
    report["event_id"] = random_event_id();
    report["timestamp_msec"] = clock_msec_();
    report["release"] = options_.release;
    report["environment"] = options_.environment;
    report["level"] = event.level;
    if (!event.message.empty()) report["message"] = event.message;
    nlohmann::json exceptions = nlohmann::json::array();
    for (const auto& e : event.exceptions) exceptions.push_back({{"type", e.type}, {"value", e.value}});
    // Message and exception are left out when empty; user, contexts and breadcrumbs are written
    // regardless.
    if (!exceptions.empty()) report["exception"] = {{"values", exceptions}};
    report["user"] = {{"id", user_.id}, {"ip_address", user_.ip_address}, {"email", user_.email}, {"username", user_.username}};
    // Starts as an explicit object because a default json value is null; with no contexts the
    // report then holds {} and not null. The breadcrumb array below does the same with [].
    nlohmann::json contexts = nlohmann::json::object();
    for (const auto& [name, values] : contexts_) contexts[name] = variant_map_to_json<nlohmann::json>(values);
    report["contexts"] = contexts;
    nlohmann::json crumbs = nlohmann::json::array();
    for (const auto& c : breadcrumbs_) {
        crumbs.push_back({{"message", c.message},
                          {"type", c.type},
                          {"level", c.level},
                          {"data", variant_map_to_json<nlohmann::json>(c.data)},
                          {"timestamp_msec", c.timestamp_msec}});
    }
    report["breadcrumbs"] = crumbs;
    // Replace bytes that are not UTF-8 rather than fail on a stray log text.
    return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

CrashReporter::Transport CrashReporter::file_transport(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& report) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A folder that already exists sets no error, so this catches real failures. The false
        // result makes capture_event return false and leaves sent_count_ unchanged.
        if (ec) {
            engine::log_warning("CrashReporter: cannot make " + folder.string() + ": " + ec.message());
            return false;
        }
        // The file name gets its own random id, so it differs from the event_id inside the report.
        return engine::user_files::write_file_at(folder / (random_event_id() + ".json"), report);
    };
}

std::filesystem::path CrashReporter::default_report_folder() { return engine::user_files::user_data_root() / "crash_reports"; }
