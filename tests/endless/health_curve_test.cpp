/*
 * Checks the curves that raise enemy health in endless waves, from the text file to a sampled
 * value. A curve is a list of points with rising x; sampling draws straight lines between them and
 * holds the end values outside. Bad input leads to a warning and to fewer points or an empty
 * curve, which samples as 0, so the log is captured wherever warnings matter. The first test also
 * ties the level catalogue to the curve files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "levels/health_curve.h"
#include "levels/levels.h"

TEST(HealthCurve, ContentCurvesRiseFromZeroOverTwentyOneWholeSamples) {
    const char* names[] = {"gameplay/level/loop_health_multiplier", "gameplay/level/level_7_endless_health_multiplier",
                           "gameplay/level/level_8_endless_health_multiplier",
                           "gameplay/level/level_9_endless_health_multiplier"};
    // Must exist before the curves are loaded, as the warning count at the end covers what is
    // logged from here on.
    engine::LogCapture capture;
    for (const char* name : names) {
        HealthCurve curve = HealthCurve::load(name, HealthCurve::default_content_dir());
        ASSERT_EQ(curve.points().size(), 21u) << name;
        for (int x = 0; x <= 20; ++x) EXPECT_DOUBLE_EQ(curve.points()[x].first, x) << name;
        EXPECT_DOUBLE_EQ(curve.sample(0), 0.0) << name;
        for (int x = 1; x <= 20; ++x) {
            const double step = curve.sample(x) - curve.sample(x - 1);
            EXPECT_GT(step, 0.0) << name << " " << x;
            // Smooth: each step at least as big as the last, and never a jump.
            if (x > 1) {
                // The 1e-9 allows for rounding where two steps are meant to be equal.
                EXPECT_GE(step + 1e-9, curve.sample(x - 1) - curve.sample(x - 2)) << name << " " << x;
            }
        }
    }
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
    // Every curve an ENDLESS block names has its file.
    Levels levels;
    for (const auto& [type, row] : levels.levels()) {
        auto endless = row.mode.find(Mode::ENDLESS);
        if (endless == row.mode.end()) continue;
        // Goes through the catalogue and not the list of names above, so a level with a misspelled
        // curve name fails here.
        EXPECT_TRUE(std::filesystem::exists(HealthCurve::file_for(endless->second.health_curve, HealthCurve::default_content_dir())))
            << endless->second.health_curve;
    }
}

TEST(HealthCurve, SamplingInterpolatesAndHoldsTheEnds) {
    HealthCurve curve({{0, 0.0}, {1, 1.0}, {3, 2.0}});
    EXPECT_DOUBLE_EQ(curve.sample(-5), 0.0);
    EXPECT_DOUBLE_EQ(curve.sample(0.5), 0.5);
    // Halfway between (1, 1.0) and (3, 2.0), so 1.5. The gap between points need not be 1.
    EXPECT_DOUBLE_EQ(curve.sample(2), 1.5);
    EXPECT_DOUBLE_EQ(curve.sample(30), 2.0);
    EXPECT_DOUBLE_EQ(HealthCurve().sample(4), 0.0);
}

TEST(HealthCurve, BadInputWarnsAndStaysNeutral) {
    engine::LogCapture capture;
    HealthCurve skipped = HealthCurve::parse("# c\n0 0\nfoo\n1 x\n2 nan\n3 1.5  # ok\n", "test");
    EXPECT_EQ(skipped.points().size(), 2u);
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 3);
    EXPECT_TRUE(capture.contains("test line 3"));

    capture.clear();
    // An x that falls from 2 to 1 discards the whole curve, unlike an unreadable line, which is
    // just skipped.
    EXPECT_TRUE(HealthCurve::parse("0 0\n2 1\n1 3\n", "test").empty());
    EXPECT_TRUE(capture.contains("x must rise"));

    capture.clear();
    EXPECT_TRUE(HealthCurve::load("gameplay/level/no_such_curve", HealthCurve::default_content_dir()).empty());
    EXPECT_TRUE(capture.contains("not found"));
    capture.clear();
    // A name ending in ".." or containing a space is turned down with a warning each.
    EXPECT_TRUE(HealthCurve::load("gameplay/level/..", HealthCurve::default_content_dir()).empty());
    EXPECT_TRUE(HealthCurve::load("curves/a b", HealthCurve::default_content_dir()).empty());
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 2);
    // Only the last part of the name is used to build the path.
    EXPECT_EQ(HealthCurve::file_for("gameplay/level/x", "/c"), "/c/curves/x.txt");
}
