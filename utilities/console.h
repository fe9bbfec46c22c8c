#pragma once
// Console: the game's log. Writes time-stamped lines ("[1:05:042] a 3 ") to
// standard output, with variants for debug-only lines, lines throttled or
// counted per call site, coloured lines and running statistics of a value.
// It also leaves breadcrumbs with the crash reporter, and it is the engine's
// log sink, so engine warnings come out in the same format.
//
// Every logging call takes up to nine values of any printable kind; empty
// ones vanish, the rest are each followed by one blank. Call-site keys are
// "<path within the project>:<line>" of the caller, so two calls on different
// lines never share a key and every call from one line does, whichever
// folder the game was built in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "utilities/call_site.h"

class Services;

/// One value of a log line, turned into text when the call is made.
class LogValue {
public:
    LogValue() = default;
    LogValue(const char* s) : text_(s ? s : "") {}
    LogValue(std::string s) : text_(std::move(s)) {}
    LogValue(std::string_view s) : text_(s) {}
    LogValue(bool b) : text_(b ? "true" : "false") {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    LogValue(I v) : text_(std::to_string(v)) {}
    LogValue(double v);
    LogValue(float v) : LogValue(static_cast<double>(v)) {}
    LogValue(const engine::Variant& v) : text_(v.to_string()) {}
    LogValue(const engine::VariantMap& m);
    LogValue(engine::Vec2 v);
    LogValue(engine::Color c);
    /// A record kept in a file (such as the preferences) prints as the map of its own fields.
    template <class R, std::enable_if_t<std::is_same_v<decltype(std::declval<const R&>().to_variant_map()), engine::VariantMap>, int> = 0>
    LogValue(const R& record) : LogValue(record.to_variant_map()) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

#define CONSOLE_VALUES                                                                                          \
    LogValue v1 = {}, LogValue v2 = {}, LogValue v3 = {}, LogValue v4 = {}, LogValue v5 = {}, LogValue v6 = {}, \
             LogValue v7 = {}, LogValue v8 = {}, LogValue v9 = {}
#define CONSOLE_HERE CallSite site = CallSite::current()

class Console {
public:
    static constexpr int64_t THROTTLE_TIME_MS = 500;

    /// Running statistics of a value at one call site.
    struct Stats {
        double min = 0, max = 0, last = 0, average = 0;
        int counter = 0;
    };

    explicit Console(Services& services);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// One time-stamped line.
    void log(CONSOLE_VALUES);
    /// log with "[DEBUG] " before the first value; nothing in release builds.
    void debug_log(CONSOLE_VALUES);
    /// log, at most once per 500 ms on average per call site.
    void throttled_log(CONSOLE_VALUES, CONSOLE_HERE);
    /// Same as throttled_log, keyed by the caller's line.
    void tlog(CONSOLE_VALUES, CONSOLE_HERE);
    /// log for the first `times` calls from one call site, then never again.
    void log_times(int times, CONSOLE_VALUES, CONSOLE_HERE);
    /// log_times with 1.
    void log_once(CONSOLE_VALUES, CONSOLE_HERE);
    /// The joined values in a colour, without a time stamp.
    void log_colored(engine::Color color, CONSOLE_VALUES);
    /// Updates and writes (six lines) the running statistics of `value` at the call site.
    void min_max_log(double value, CONSOLE_HERE);
    /// Leaves an info breadcrumb with the crash reporter, then logs it.
    /// Writes nothing where the platform has no crash reporter client.
    void breadcrumb(const std::string& label, const engine::VariantMap& data = {});

    /// "<path within the project>:<line>" of `site`.
    static std::string get_call_stack_key(CONSOLE_HERE);
    /// A source file's path within the project, however the compiler spelled
    /// it: absolute, or relative to the build folder (as ccache makes it
    /// under a base directory). A path outside the project comes back as is.
    static std::string project_path(std::string_view file);
    /// Text form of one value, as the joining rule uses it.
    static std::string str_or_serialize_resource(const LogValue& value) { return value.text(); }
    /// Non-empty values, each followed by one blank.
    static std::string join(const LogValue* const* values, int count);
    /// "%d:%02d:%03d" of minutes (unwrapped), seconds and milliseconds.
    static std::string format_time(int64_t msec);

    const Stats* stats_for(const std::string& key) const;

private:
    void write_line(const std::string& joined);
    void throttled(const std::string& key, const std::string& joined);
    void on_engine_log(engine::LogLevel level, std::string_view message);

    Services& services_;
    std::function<void(std::string_view)> output_;
    std::function<void(std::string_view)> rich_output_;
    engine::LogSink previous_sink_;
    std::unordered_map<std::string, int64_t> throttle_time_registry_;
    std::unordered_map<std::string, int> call_counts_;
    std::unordered_map<std::string, Stats> call_stats_;
};

#undef CONSOLE_VALUES
#undef CONSOLE_HERE
