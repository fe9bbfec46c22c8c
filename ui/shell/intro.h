#pragma once
// Intro: shown once at the start of every new game. Two captions rise and
// fade in over the credits music (at 1.5 s and 6.0 s), then the upgrade tree
// follows 5.0 s after the second, 11.0 s after the start. PAUSE skips at once
// with a shorter cover.

#include "engine/core/task.h"
#include "engine/widgets/control.h"

class Intro : public engine::Control {
    ENGINE_CLASS(Intro, engine::Control)

public:
    using Scene = engine::PackedScene<Intro>;
    static constexpr double FIRST_CAPTION_AT = 1.5;
    static constexpr double CAPTION_SPACING = 4.5;
    static constexpr double LEAVE_AFTER_LAST = 5.0;
    static constexpr float RISE = 50.0f;

    Intro();
    void build_scene() override;

    bool skipped = false;
    /// Sets `skipped` and leaves at once (unless already skipped).
    void skip();

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> show_caption(int index);
    void go_to_upgrade_tree();
};
