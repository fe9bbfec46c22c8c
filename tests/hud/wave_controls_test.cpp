// The wave controls as the player sees them: the start-wave button's text,
// icon, strip and reward through a level's course, and the survive bar's
// shares and percentages.

#include <gtest/gtest.h>

#include "engine/text/translation.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/rich_text_label.h"
#include "gameplay/level/spawn_manager.h"
#include "hud_fixture.h"
#include "levels/levels.h"
#include "ui/hud/hud_icon.h"
#include "ui/hud/mobile_auto_start_wave_icon.h"
#include "ui/hud/start_wave_button.h"
#include "ui/hud/wave_progress_bar.h"

namespace {

using hud_test::HudFixture;
using test_support::LevelFixture;
using T = Enemies::Types;
using Shape = HudIcon::Shape;

// One look at the button, so that a whole state is compared in a single call. The tests fill it by
// position, and four bools stand in a row: swapping two of them still compiles but changes the
// meaning of every expectation.
struct Shown {
    std::string text;
    Shape icon;
    bool strip;
    bool reward;
    bool visible;
    bool enabled;
};

Shown shown(StartWaveButton& b) {
    return {b.get_text_label()->get_text(), b.get_icon()->get_shape(), b.get_progress_strip()->is_visible(),
            b.get_reward_box()->is_visible(), b.is_visible(), !b.is_disabled()};
}

// Compares field by field, so a failure names the field that differs, and the trace adds the
// moment in the level's course. EXPECT rather than ASSERT reports all the differences at once.
void expect(const Shown& got, const Shown& want, const char* situation) {
    SCOPED_TRACE(situation);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.icon, want.icon);
    EXPECT_EQ(got.strip, want.strip);
    EXPECT_EQ(got.reward, want.reward);
    EXPECT_EQ(got.visible, want.visible);
    EXPECT_EQ(got.enabled, want.enabled);
}

// Walks one button through a two-wave level: before the first start, just after it, once the next
// start is offered, and after the last wave is out. The early-spawn upgrade is set before the
// level starts.
TEST(StartWaveButtonWidget, FollowsTheLevelWithEarlySpawning) {
    HudFixture h(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3, 1.0), LevelFixture::wave_of(T::GRUNT, 2)}));
    h.f.upgrades->set(UpgradeId::EARLY_SPAWN, 1.0, 1);
    Level& level = h.start();
    StartWaveButton& b = *h.hud->get_start_wave_button();
    expect(shown(b), {"Start Wave 1", Shape::PLAY, false, false, true, true}, "before the first wave");

    b.pressed.emit();
    // Whether gems are offered is asked of the spawn manager at this very moment, so the test does
    // not depend on the reward's amount.
    const bool reward = level.get_spawn_manager()->get_early_spawn_rewards().gems > 0;
    // The next wave is named at once, but the button stays disabled for a while, which keeps a
    // second press from starting it immediately.
    expect(shown(b), {"Start Wave 2 Early", Shape::FAST_FORWARD, true, reward, true, false}, "a wave has just started");
    if (reward) EXPECT_EQ(b.get_gem_label()->get_text(), level.start_wave_button.reward_text());
    h.f.ticks(2);
    // The level's start_wave_button and the widget are separate objects that each report a drop
    // position; they have to agree to within one unit on both axes.
    const engine::Vec2 drop = level.start_wave_button.get_gem_drop_position();
    EXPECT_NEAR(drop.x, b.get_gem_drop_position().x, 1.0) << "the early-start gems drop from the button's gem icon";
    EXPECT_NEAR(drop.y, b.get_gem_drop_position().y, 1.0);
    h.f.seconds(1.2);
    EXPECT_TRUE(shown(b).enabled) << "the next start is offered a second after the start";
    EXPECT_NEAR(b.get_strip_value(), 1.0, 1e-6) << "the whole wave is still to be beaten";

    b.pressed.emit();
    // Waves count from zero here, so 1 is the second and last one. The final check makes sense
    // only if the early start was accepted.
    ASSERT_EQ(level.current_wave, 1);
    h.f.seconds(4.0);
    expect(shown(b), {"Speed Up Wave", Shape::FAST_FORWARD, false, false, true, true}, "the last wave is out");
}

// The upgrade is not set here. With a single wave the text carries no number, and the button hides
// within the press itself, as no tick runs in between.
TEST(StartWaveButtonWidget, WithoutEarlySpawningTheLastStartHidesIt) {
    HudFixture h(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    h.start();
    StartWaveButton& b = *h.hud->get_start_wave_button();
    expect(shown(b), {"Start", Shape::PLAY, false, false, true, true}, "a one-wave level");
    b.pressed.emit();
    EXPECT_FALSE(b.is_visible());
}

TEST(StartWaveButtonWidget, WidthFollowsTheLanguage) {
    for (const char* code : {"es", "fr", "it", "pl", "pt_BR", "ru"}) EXPECT_EQ(StartWaveButton::width_for_language(code), 750) << code;
    for (const char* code : {"en", "de", "ja", ""}) EXPECT_EQ(StartWaveButton::width_for_language(code), 700) << code;
}

// Easing makes the bar run ahead of the true share: half the health already reads 86%. The ends
// are held back, so 0.001 shows 1% rather than 0%, and 0.999 stays at 99% until the share is
// complete.
TEST(WaveProgressBar, SharesShowTheirPercentages) {
    struct Case {
        double share;
        const char* shown;
    };
    // Only the first entry names Case: the list's element type is deduced from it, and the plain
    // braces after it convert to that type.
    for (const Case& c : {Case{0.0, "0%"}, {0.001, "1%"}, {0.01, "3%"}, {0.1, "26%"}, {0.5, "86%"}, {0.75, "98%"},
                          {0.78, "99%"}, {0.999, "99%"}, {1.0, "100%"}}) {
        EXPECT_EQ(WaveProgressBar::percent_text(WaveProgressBar::eased_share(c.share)), c.shown) << c.share;
    }
}

// Follows the bar from set-up to the end of the level. The flag has to be set before the config is
// moved into the fixture, as the bar reads it at set-up.
TEST(WaveProgressBar, CountsTheWavesHealthAndFillsAsEnemiesLeave) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2, 0.2)});
    row.show_progress_bar = true;
    HudFixture h(std::move(row));
    Level& level = h.start();
    WaveProgressBar& bar = *h.hud->get_wave_progress_bar();
    ASSERT_TRUE(bar.active) << "a level with show_progress_bar shows the bar at set-up";
    EXPECT_TRUE(bar.is_visible());
    EXPECT_FALSE(h.hud->get_named("WaveLabel")->is_visible());
    auto* survive = engine::object_cast<engine::RichTextLabel>(h.hud->get_named("SurviveLabel"));
    ASSERT_NE(survive, nullptr);
    // The shake is nothing but a tag around the translated word, so the label's text tells whether
    // it is on. Each pointer entry toggles it.
    EXPECT_EQ(survive->get_text(), "[shake rate=15.0 level=20 connected=1]" + engine::tr("SURVIVE") + "[/shake]");
    survive->mouse_entered.emit();
    EXPECT_EQ(survive->get_text(), engine::tr("SURVIVE")) << "the pointer stops the shake";
    survive->mouse_entered.emit();
    EXPECT_EQ(survive->get_text().rfind("[shake", 0), 0u) << "and the next entry starts it again";
    EXPECT_GT(bar.total_health, 0.0);
    EXPECT_DOUBLE_EQ(bar.total_health, WaveProgressBar::compute_total_health(level));
    h.f.ticks(2);
    EXPECT_NEAR(bar.get_strip()->get_size().x, bar.full_bar_width * WaveProgressBar::MIN_SHOWN_SHARE, 0.01)
        << "never narrower than half a percent";

    level._on_start_wave_button_pressed();
    // No tower is built, so this also covers enemies that reach the core: their health counts as
    // defeated too, otherwise the bar could not fill.
    ASSERT_TRUE(h.f.run_to_end(120));
    EXPECT_DOUBLE_EQ(bar.defeated_health, bar.total_health) << "every enemy left play: through the core or killed";
    EXPECT_EQ(bar.get_percent_label()->get_text(), "100%");
}

// One spawned TWIN_BOSS stands for two health pools. Each wave is scaled by its own multiplier,
// found by wave index: 3 grunts with that of wave 0, plus 2 * 1 twins with that of wave 1.
TEST(WaveProgressBar, TwinBossesCountTwice) {
    LevelConfig row = LevelFixture::row_with_waves(
        {LevelFixture::wave_of(T::GRUNT, 3), LevelFixture::wave_of(T::TWIN_BOSS, 1)});
    LevelFixture f(std::move(row));
    Level& level = f.start();
    const double grunts = 3.0 * Enemies::get_base_max_health(T::GRUNT) * f.levels->get_base_health_multiplier(level.level, 0);
    const double twins = 2.0 * Enemies::get_base_max_health(T::TWIN_BOSS) * f.levels->get_base_health_multiplier(level.level, 1);
    EXPECT_DOUBLE_EQ(WaveProgressBar::compute_total_health(level), grunts + twins);
}

} // namespace

namespace {

// The label counts started waves, so it begins at 0 and one press makes it 1. No tick runs after
// the press, so the text has to change within it.
TEST(WaveLabels, CountTheStartedWave) {
    HudFixture h(test_support::LevelFixture::row_with_waves(
        {test_support::LevelFixture::wave_of(Enemies::Types::GRUNT, 1), test_support::LevelFixture::wave_of(Enemies::Types::GRUNT, 1)}));
    Level& level = h.start();
    auto* wave = engine::object_cast<engine::Label>(h.hud->get_named("WaveLabel"));
    auto* small = engine::object_cast<engine::Label>(h.hud->get_named("SmallWaveLabel"));
    ASSERT_TRUE(wave && small);
    EXPECT_EQ(wave->get_text(), "Wave 0/2");
    level._on_start_wave_button_pressed();
    EXPECT_EQ(wave->get_text(), "Wave 1/2");
    EXPECT_EQ(small->get_text(), level.small_wave_label_text());
}

TEST(MobileAutoStartWaveIcon, TurnsWhileShownAndStopsOnceFadedOut) {
    HudFixture h(test_support::LevelFixture::row_with_waves({test_support::LevelFixture::wave_of(Enemies::Types::GRUNT, 1)}));
    h.start();
    MobileAutoStartWaveIcon* icon = h.hud->get_mobile_auto_start_wave_icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->is_turning()) << "still at set-up";
    icon->appear();
    h.f.seconds(1.0);
    EXPECT_NEAR(icon->get_opacity(), MobileAutoStartWaveIcon::SHOWN_OPACITY, 1e-6);
    // One second at TURN_PER_SECOND, so the turning must begin with appear() and not after the
    // fade-in.
    EXPECT_NEAR(icon->get_rotation(), MobileAutoStartWaveIcon::TURN_PER_SECOND * 1.0, 0.05);
    icon->disappear();
    // Five ticks leave the fade-out unfinished. The new appear() must cancel it along with the
    // stop at its end, or the icon would be still half a second later.
    h.f.ticks(5);
    icon->appear();
    h.f.seconds(0.5);
    EXPECT_TRUE(icon->is_turning()) << "an appear during the fade wins";
    icon->disappear();
    // This fade is left to run out, and then the opacity must be exactly 0 and the turning over.
    h.f.seconds(0.5);
    EXPECT_FALSE(icon->is_turning());
    EXPECT_EQ(icon->get_opacity(), 0.0);
}

} // namespace
