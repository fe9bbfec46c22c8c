/*
 * Turns up to nine values into one line of text and sends it to an output function, with a time
 * stamp on all but coloured lines. The call-site variants make a key from the caller's file and
 * line, and look up a throttle moment, a count or statistics under it. The constructor installs
 * the console as the engine's log sink, so engine messages enter the same path through
 * on_engine_log; the destructor puts the former sink back. The maps keep one entry per call site
 * and are not trimmed.
 */
#include "utilities/console.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "utilities/build.h"
#include "utilities/crash_reporter.h"
#include "utilities/services.h"

// Needs parameters named exactly v1 to v9 in the function that uses it; the pointers refer to
// those parameters and hold only until it returns.
#define CONSOLE_ARRAY const LogValue* values[] = {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9}

LogValue::LogValue(double v) : text_(engine::Variant(v).to_string()) {}
LogValue::LogValue(const engine::VariantMap& m) : text_(engine::Variant(m).to_string()) {}
LogValue::LogValue(engine::Vec2 v) : text_(engine::Variant(v).to_string()) {}
LogValue::LogValue(engine::Color c) : text_(engine::Variant(c).to_string()) {}

namespace {

void print_plain(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// "[color=rrggbbaa]text": terminal colours on a terminal, the bare text elsewhere.
void print_rich(std::string_view line) {
    std::string_view text = line;
    int r = -1, g = -1, b = -1;
    constexpr std::string_view tag = "[color=";
    // A tag takes 16 characters: 7 for "[color=", 8 hex digits, and the "]" at index 15. Lines
    // built differently are printed whole.
    if (text.substr(0, tag.size()) == tag && text.size() >= tag.size() + 9 && text[tag.size() + 8] == ']') {
        unsigned rgba = 0;
        if (std::sscanf(std::string(text.substr(tag.size(), 8)).c_str(), "%8x", &rgba) == 1) {
            // ff8000ff gives 255, 128 and 0; the lowest byte, the alpha, is dropped because the
            // escape sequence has no place for it.
            r = (rgba >> 24) & 255;
            g = (rgba >> 16) & 255;
            b = (rgba >> 8) & 255;
        }
        text = text.substr(tag.size() + 9);
    }
    if (r >= 0 && isatty(fileno(stdout))) {
        std::fprintf(stdout, "\x1b[38;2;%d;%d;%dm%.*s\x1b[0m\n", r, g, b, int(text.size()), text.data());
    } else {
        std::fprintf(stdout, "%.*s\n", int(text.size()), text.data());
    }
    std::fflush(stdout);
}

}  // namespace

Console::Console(Services& services) : services_(services) {
    output_ = services.config().console_output ? services.config().console_output : print_plain;
    rich_output_ = services.config().console_rich_output ? services.config().console_rich_output : print_rich;
    previous_sink_ = engine::set_log_sink([this](engine::LogLevel level, std::string_view m) { on_engine_log(level, m); });
}

// The installed sink captured this console's address, so it must be replaced before the object is
// gone.
Console::~Console() { engine::set_log_sink(std::move(previous_sink_)); }

std::string Console::join(const LogValue* const* values, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string& t = values[i]->text();
        // Parameters the caller left out are empty too, which is why every caller can pass a fixed
        // count of nine.
        if (t.empty()) continue;
        out += t;
        out += ' ';
    }
    return out;
}

std::string Console::format_time(int64_t msec) {
    if (msec < 0) msec = 0;
    char buf[48];
    // A full hour, 3600000, gives "60:00:000".
    std::snprintf(buf, sizeof buf, "%lld:%02d:%03d", static_cast<long long>(msec / 60000),
                  static_cast<int>((msec % 60000) / 1000), static_cast<int>(msec % 1000));
    return buf;
}

void Console::write_line(const std::string& joined) {
    output_("[" + format_time(services_.real_time_msec()) + "] " + joined);
}

void Console::log(LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6, LogValue v7,
                  LogValue v8, LogValue v9) {
    CONSOLE_ARRAY;
    write_line(join(values, 9));
}

void Console::debug_log(LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6, LogValue v7,
                        LogValue v8, LogValue v9) {
    // Before Build's ready step the flag is still false, so early lines show.
    const Build* build = services_.find<Build>();
    if (build && build->is_build) return;
    // The prefix is merged into v1 because all nine places may already be taken.
    LogValue first("[DEBUG] " + v1.text());
    log(first, v2, v3, v4, v5, v6, v7, v8, v9);
}

void Console::throttled(const std::string& key, const std::string& joined) {
    int64_t now = services_.real_time_msec();
    auto it = throttle_time_registry_.find(key);
    if (it == throttle_time_registry_.end()) {
        throttle_time_registry_.emplace(key, now + THROTTLE_TIME_MS);
        write_line(joined);
        return;
    }
    // A first line at 1000 stores 1500. A call at 1500 stays silent, as the test is strict; one at
    // 1510 prints and stores 2000, not 2010.
    if (now > it->second) {
        // Advance from the previous moment, not from now: a steady caller
        // averages one line per window.
        it->second += THROTTLE_TIME_MS;
        write_line(joined);
    }
}

void Console::throttled_log(LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6,
                            LogValue v7, LogValue v8, LogValue v9, CallSite site) {
    CONSOLE_ARRAY;
    throttled(get_call_stack_key(site), join(values, 9));
}

void Console::tlog(LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6, LogValue v7,
                   LogValue v8, LogValue v9, CallSite site) {
    CONSOLE_ARRAY;
    throttled(get_call_stack_key(site), join(values, 9));
}

void Console::log_times(int times, LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6,
                        LogValue v7, LogValue v8, LogValue v9, CallSite site) {
    // A new site starts at 0 here, so a `times` of 0 or less writes nothing.
    int& count = call_counts_[get_call_stack_key(site)];
    if (count >= times) return;
    ++count;
    CONSOLE_ARRAY;
    write_line(join(values, 9));
}

void Console::log_once(LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5, LogValue v6, LogValue v7,
                       LogValue v8, LogValue v9, CallSite site) {
    // Passing `site` on keeps the key at the outer caller's line; the default would be taken here,
    // and all log_once calls would share one count.
    log_times(1, v1, v2, v3, v4, v5, v6, v7, v8, v9, site);
}

void Console::log_colored(engine::Color color, LogValue v1, LogValue v2, LogValue v3, LogValue v4, LogValue v5,
                          LogValue v6, LogValue v7, LogValue v8, LogValue v9) {
    CONSOLE_ARRAY;
    // Eight hex digits and the terminator; the alpha is included because print_rich expects eight
    // digits.
    char hex[9];
    color.to_html(hex, true);
    rich_output_(std::string("[color=") + hex + "]" + join(values, 9));
}

void Console::min_max_log(double value, CallSite site) {
    std::string key = get_call_stack_key(site);
    auto it = call_stats_.find(key);
    // Min and max start at the first value, not at 0, or a series of 5 and 7 would report a
    // minimum of 0.
    if (it == call_stats_.end()) it = call_stats_.emplace(key, Stats{value, value, value, value, 0}).first;
    Stats& s = it->second;
    if (value < s.min) s.min = value;
    if (value > s.max) s.max = value;
    s.last = value;
    s.counter += 1;
    // A running mean that needs no stored sum: 4 then 8 gives 4, then 4 + (8 - 4) / 2 = 6. The
    // counter must be raised first, or the first call would divide by zero.
    s.average = s.average + (value - s.average) / s.counter;
    log("\t");
    log("counter:", s.counter);
    log("min: ", s.min);
    log("max: ", s.max);
    log("last: ", s.last);
    log("average: ", s.average);
}

const Console::Stats* Console::stats_for(const std::string& key) const {
    // The key must have the form get_call_stack_key gives; a site that has not called min_max_log
    // yields null.
    auto it = call_stats_.find(key);
    return it == call_stats_.end() ? nullptr : &it->second;
}

void Console::breadcrumb(const std::string& label, const engine::VariantMap& data) {
    CrashReporter& reporter = services_.crash_reporter();
    std::optional<CrashBreadcrumb> crumb = reporter.create_breadcrumb(label);
    if (!crumb) return;
    crumb->type = "info";
    crumb->level = "info";
    crumb->data = data;
    reporter.add_breadcrumb(std::move(*crumb));
    log("[" + label + "] " + engine::Variant(data).to_string());
}

std::string Console::get_call_stack_key(CallSite site) {
    return project_path(site.file_name() ? site.file_name() : "") + ":" + std::to_string(site.line());
}

std::string Console::project_path(std::string_view file) {
    namespace fs = std::filesystem;
    if (file.empty()) return {};
    fs::path path{std::string(file)};
    // Compilers run in the build folder, so that is what a relative path is relative to.
    if (path.is_relative()) path = fs::path(COREHOLD_BUILD_DIR) / path;
    path = path.lexically_normal();
    // Purely a matter of text, with no disk access: "../src/a.cpp" seen from /p/build becomes
    // /p/src/a.cpp, then "src/a.cpp" within /p. Both sides are normalized first so that their
    // parts can match.
    fs::path inside = path.lexically_relative(fs::path(COREHOLD_SOURCE_DIR).lexically_normal());
    if (inside.empty() || *inside.begin() == "..") return std::string(file);
    return inside.generic_string();
}

void Console::on_engine_log(engine::LogLevel level, std::string_view message) {
    switch (level) {
        case engine::LogLevel::DEBUG: debug_log(std::string(message)); break;
        case engine::LogLevel::INFO: log(std::string(message)); break;
        case engine::LogLevel::WARNING: log("[WARNING] " + std::string(message)); break;
        // Only errors also go to the crash reporter, and they go without the "[ERROR] " prefix.
        case engine::LogLevel::ERROR:
            log("[ERROR] " + std::string(message));
            services_.crash_reporter().capture_message(std::string(message));
            break;
    }
}
