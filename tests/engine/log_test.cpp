/*
 * Checks that LogCapture collects log lines during its lifetime and that Color reads and writes
 * HTML hex text.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/math/color.h"

using namespace engine;

TEST(Log, CaptureSeesWarningsAndRestoresSink) {
    {
        LogCapture capture;
        log_warning("Layer 'Foo' does not exist");
        log_info("hello");
        EXPECT_TRUE(capture.contains("Foo"));
        EXPECT_FALSE(capture.contains("hello"));  // info is below warning
        EXPECT_EQ(capture.count(LogLevel::INFO), 1);
    }
    // A new capture starts empty: it holds the one error below and nothing from the block above.
    LogCapture outer;
    log_error("after");
    EXPECT_EQ(outer.lines().size(), 1u);
}

TEST(Color, HtmlRoundTrip) {
    Color c;
    ASSERT_TRUE(Color::from_html("#1a2b3c", c));
    char buf[9];
    c.to_html(buf);
    EXPECT_STREQ(buf, "1a2b3c");
    EXPECT_FALSE(Color::from_html("#12345", c));
    EXPECT_FALSE(Color::from_html("zz0000", c));
}
