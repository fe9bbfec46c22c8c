#pragma once
// Walks a text line by line for the readable file parsers: one line per '\n'
// and then the rest after the last one (so "a\n" gives "a", then ""), each
// without its '\n', numbered from 1 for warnings.

#include <optional>
#include <string_view>

namespace engine::text {

class LineReader {
public:
    explicit constexpr LineReader(std::string_view text) : text_(text) {}

    /// The next line, or nothing after the last one.
    constexpr std::optional<std::string_view> next() {
        if (pos_ > text_.size()) return std::nullopt;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_number_;
        return line;
    }

    /// The number of the line `next` gave last (0 before the first).
    constexpr int line_number() const { return line_number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_number_ = 0;
};

} // namespace engine::text
