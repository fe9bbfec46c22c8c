#pragma once
// Engine-wide log. The game's Console installs itself as the sink; until then
// lines go to stderr. Tests install a capturing sink to check warnings.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { DEBUG, INFO, WARNING, ERROR };

using LogSink = std::function<void(LogLevel, std::string_view message)>;

/// Replaces the sink and returns the previous one (empty means stderr).
LogSink set_log_sink(LogSink sink);

void log_message(LogLevel level, std::string_view message);
inline void log_debug(std::string_view m) { log_message(LogLevel::DEBUG, m); }
inline void log_info(std::string_view m) { log_message(LogLevel::INFO, m); }
inline void log_warning(std::string_view m) { log_message(LogLevel::WARNING, m); }
inline void log_error(std::string_view m) { log_message(LogLevel::ERROR, m); }

/// Counts lines per level since start; cheap and handy in tests.
int log_count(LogLevel level);

/// RAII helper for tests: captures every line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& lines() const { return lines_; }
    /// True if a line of at least `level` contains `needle`.
    bool contains(std::string_view needle, LogLevel level = LogLevel::WARNING) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    LogSink previous_;
};

} // namespace engine
