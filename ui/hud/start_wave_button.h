#pragma once
// StartWaveButton: the start-wave button of the heads-up display. What it
// shows and whether it can be pressed is the level's StartWaveButtonState;
// this widget draws it: the text with the next wave's number, the play or
// fast-forward icon, the keyboard hint, the strip of the running wave still
// to be beaten and the early-start gem reward. Its width follows the
// language; in portrait layout only the square icon button remains.

#include <map>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "ui/hud/hud_icon.h"
#include "ui/project_button.h"

class HudIcon;
class Level;
class Spring;
class StartWaveButtonState;

class StartWaveButton : public ProjectButton {
    ENGINE_CLASS(StartWaveButton, ProjectButton)

public:
    static constexpr float HEIGHT = 96.0f;
    static constexpr float DEFAULT_WIDTH = 700.0f;
    /// Languages whose texts need a wider button.
    static const std::map<std::string, float>& language_sizes();
    /// The minimum width for a language code (700 for any not listed).
    static float width_for_language(const std::string& language);

    StartWaveButton();
    void build_scene() override;

    /// The display's layout is portrait (set before the button enters the tree; the window decides by default).
    std::optional<bool> portrait_layout;

    /// Shows `level`'s button state from now on.
    void show_state(Level& level);
    /// Text, icon, strip and reward box from the state.
    void update();
    /// The width for the current language, or the square in portrait layout.
    void update_size();
    /// The gem icon box's centre in world coordinates (where early-start gems drop).
    engine::Vec2 get_gem_drop_position() const;

    engine::Label* get_text_label() const { return text_.get(); }
    HudIcon* get_icon() const { return icon_.get(); }
    engine::Label* get_hint_label() const { return hint_.get(); }
    engine::Control* get_content_box() const { return content_.get(); }
    engine::Panel* get_progress_strip() const { return strip_.get(); }
    engine::Control* get_reward_box() const { return reward_.get(); }
    engine::Label* get_gem_label() const { return gem_text_.get(); }
    /// The strip's shown fill, 0 (empty) to 1 (full).
    double get_strip_value() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    StartWaveButtonState* state() const;
    engine::Handle<Level> level_;
    engine::ScopedConnection state_connection_;
    double last_remaining_ = 0.0;
    engine::Handle<engine::HBoxContainer> row_;
    engine::Handle<HudIcon> icon_;
    engine::Handle<engine::Control> content_;
    engine::Handle<engine::Label> text_;
    engine::Handle<engine::Label> hint_;
    engine::Handle<engine::Panel> strip_;
    engine::Handle<engine::Control> reward_;
    engine::Handle<engine::Label> gem_text_;
    engine::Handle<HudIcon> gem_icon_;
    engine::Handle<Spring> strip_spring_;
};
