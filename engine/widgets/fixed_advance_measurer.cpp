/*
 * Sizes text by counting code points and giving each the same advance, a fraction of the font
 * size, so no font is needed. measure() strips tags on request, cuts the text at newlines, wraps
 * each paragraph at spaces when a width is given, and returns the widest line with the height of
 * the lines. caret_stops() uses the same count and advance but takes its text as it stands, with
 * no tag stripping or wrapping.
 */
#include "engine/widgets/fixed_advance_measurer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
int count_codepoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as 0xC3 0xA9 counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

/// Drops "[tag]" and "[/tag]" runs; anything else stays text.
std::string strip_tags(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[') {
            size_t close = s.find(']', i);
            // "[b]" and "[/b]" go, while "[1]", "[]" and an unclosed "[b" stay as text.
            if (close != std::string_view::npos && i + 1 < close &&
                (s[i + 1] == '/' || std::isalpha(static_cast<unsigned char>(s[i + 1])))) {
                i = close;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}
} // namespace

Vec2 FixedAdvanceMeasurer::measure(std::string_view text, float font_size, float max_width, bool markup) const {
    // Declared outside the `if` because `text` views into it for the rest of the function.
    std::string stripped;
    if (markup) {
        stripped = strip_tags(text);
        text = stripped;
    }
    const float advance = font_size * advance_em_;
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (max_width <= 0.0f) {
            widest = std::max(widest, count_codepoints(para) * advance);
            ++lines;
        } else {
            // Greedy word wrap; a word longer than the line overflows on its own line.
            int line_chars = 0;
            bool line_open = false;
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string_view word = para.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos);
                int w = count_codepoints(word);
                // With an advance of 5 and a width of 30, "ab cd ef" joins "ab cd" (25), but
                // adding " ef" would need 40, so the result is 2 lines, 25 wide.
                if (!line_open) {
                    line_chars = w;
                    line_open = true;
                } else if ((line_chars + 1 + w) * advance <= max_width + 1e-4f) {
                    line_chars += 1 + w;
                } else {
                    widest = std::max(widest, line_chars * advance);
                    ++lines;
                    line_chars = w;
                }
                if (sp == std::string_view::npos) break;
                pos = sp + 1;
            }
            widest = std::max(widest, line_chars * advance);
            ++lines;
        }
        if (nl == std::string_view::npos) break;
        // After a trailing newline this leaves an empty last paragraph that still counts: "a\n" is
        // two lines high.
        start = nl + 1;
    }
    if (text.empty()) return {0.0f, line_height(font_size)};
    return {widest, lines * line_height(font_size)};
}

std::vector<float> FixedAdvanceMeasurer::caret_stops(std::string_view text, float font_size) const {
    int n = count_codepoints(text);
    // One stop before each code point plus one after the last; empty text gives the single stop 0.
    std::vector<float> stops(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) stops[static_cast<size_t>(i)] = i * font_size * advance_em_;
    return stops;
}

const FixedAdvanceMeasurer& FixedAdvanceMeasurer::shared() {
    static const FixedAdvanceMeasurer m;
    return m;
}

} // namespace engine
