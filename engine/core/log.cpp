/*
 * Counts each line by level, then passes it to the installed sink or, with none, to stderr. The
 * sink and the counts are function-local statics, built on first use. A capture swaps its own sink
 * in and restores the previous one when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {
LogSink& sink_ref() {
    static LogSink sink;
    return sink;
}
std::array<int, 4>& counts() {
    static std::array<int, 4> c{};
    return c;
}
const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::DEBUG: return "DEBUG";
        case LogLevel::INFO: return "INFO";
        case LogLevel::WARNING: return "WARNING";
        case LogLevel::ERROR: return "ERROR";
    }
    return "?";
}
} // namespace

LogSink set_log_sink(LogSink sink) {
    LogSink previous = std::move(sink_ref());
    sink_ref() = std::move(sink);
    return previous;
}

void log_message(LogLevel level, std::string_view message) {
    counts()[static_cast<int>(level)]++;
    if (sink_ref()) {
        sink_ref()(level, message);
        return;
    }
    // Counted already, so log_count includes DEBUG lines that stderr never shows.
    if (level == LogLevel::DEBUG) return;
    // A string_view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(message.size()), message.data());
}

int log_count(LogLevel level) { return counts()[static_cast<int>(level)]; }

LogCapture::LogCapture() {
    previous_ = set_log_sink([this](LogLevel level, std::string_view m) { lines_.push_back({level, std::string(m)}); });
}

LogCapture::~LogCapture() { set_log_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view needle, LogLevel level) const {
    // Relies on the enum's order: WARNING also matches ERROR lines.
    for (const auto& l : lines_)
        if (l.level >= level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

} // namespace engine
