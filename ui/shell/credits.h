#pragma once
// Credits: scrolls the credits up at 150 units a second (up to three times
// that for two seconds after a speed-up press), then goes to the route it was
// given. The version after the first campaign clear plays four outro lines
// first, cannot be closed and ends on a closing line.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/widgets/box_container.h"
#include "ui/project_button.h"

class Transition;

class Credits : public engine::Control {
    ENGINE_CLASS_WITH_PROPERTIES(Credits, engine::Control)

public:
    using Scene = engine::PackedScene<Credits>;
    static constexpr double SCROLL_SPEED = 150.0;
    static constexpr double OUTRO_TIMES[4] = {1.5, 4.0, 7.5, 11.0};
    static constexpr double CREDITS_AFTER_LAST_OUTRO = 2.5;
    static constexpr double NAVIGATE_AFTER_END = 2.5;
    static constexpr float NO_OUTRO_SHIFT = 1500.0f;
    /// Each outro line fades in rising this far into its place; the closing line rises from further.
    static constexpr float OUTRO_RISE = 50.0f;
    static constexpr float ENDGAME_RISE = 100.0f;
    static constexpr float OUTRO_LINE_PITCH = 200.0f;
    static constexpr float OUTRO_LINE_HEIGHT = 100.0f;
    /// The playtesters' names, one a line ("#" starts a comment), under the content folder.
    static constexpr const char* PLAYTESTERS_PATH = "credits/playtesters.txt";

    Credits();
    void build_scene() override;

    // Route properties.
    std::int64_t next_route = 2;  // MAIN_MENU
    engine::VariantMap next_route_props;
    bool closable = true;
    bool show_outro = false;

    double scroll_speed = 0.0;
    bool should_scroll = false;
    double scroll_speed_multiplier = 1.0;
    bool can_speedup = true;
    std::int64_t speedup_nonce = 0;

    void accelerate();
    void close();
    /// The names of a playtesters file, sorted by their lower-case forms.
    static std::vector<std::string> sorted_playtesters(const std::string& text);
    float credits_position() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    engine::Task<> run_outro();
    engine::Task<> show_outro_line(int index);
    engine::Task<> speedup_timer(std::int64_t nonce);
    engine::Task<> finish();
    void start_scrolling();
    void navigate_on(bool with_props);

    engine::Handle<Transition> speedup_;
    engine::Handle<Transition> background_color_;
    engine::Handle<Transition> credits_opacity_;
    engine::Handle<Transition> button_opacity_;
    bool music_faded_ = false;
    bool finished_ = false;
};
