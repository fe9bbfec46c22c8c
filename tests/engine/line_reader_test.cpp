/*
 * Checks that LineReader cuts text at '\n' alone, keeps everything else and numbers the lines it
 * has handed out.
 */
#include "engine/core/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The number is read after next(), so it belongs to the line just returned.
std::vector<std::string> read_all(std::string_view text, std::vector<int>* numbers = nullptr) {
    engine::text::LineReader lines(text);
    std::vector<std::string> out;
    while (auto line = lines.next()) {
        out.emplace_back(*line);
        if (numbers) numbers->push_back(lines.line_number());
    }
    return out;
}

} // namespace

TEST(LineReader, SplitsOnEveryNewlineAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    // A text with n newlines gives n + 1 lines, so empty text is one empty line and a closing
    // newline adds an empty last one.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r", ""}},  // trimming the '\r' is the parser's job
        {"\n", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.text), c.lines) << '"' << std::string(c.text) << '"';
}

TEST(LineReader, NumbersLinesFromOneAndStopsAfterTheLast) {
    std::vector<int> numbers;
    read_all("x\ny\nz", &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));

    engine::text::LineReader lines("only");
    EXPECT_EQ(lines.line_number(), 0);
    EXPECT_TRUE(lines.next());
    EXPECT_FALSE(lines.next());
    // A finished reader stays finished, and failed calls leave the line number alone.
    EXPECT_FALSE(lines.next());
    EXPECT_EQ(lines.line_number(), 1);
}
