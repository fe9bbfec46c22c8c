#pragma once
// MobileUpgradeButton: the touch button of the upgrade tooltip on mobile
// builds, one to buy and one to refund. It shows a caption, the cost with the
// token's picture, and one of three background shapes by its side of the
// pair. Only the NORMAL state can be pressed.

#include <string>

#include "engine/math/color.h"
#include "engine/widgets/button.h"

class MobileUpgradeButton : public engine::Button {
    ENGINE_CLASS(MobileUpgradeButton, engine::Button)

public:
    enum class ButtonSide { LEFT, RIGHT, BOTH };
    enum class State { NORMAL, MAXED, CANNOT_AFFORD, UNAVAILABLE };
    static constexpr float REST_OPACITY = 0.75f;

    MobileUpgradeButton();

    void set_cost(int cost);
    void set_side(ButtonSide side);
    void set_show_cost(bool show);
    void set_show_cost_when_affordable(bool show);
    void set_state(State state);
    /// A translation key, shown translated.
    void set_label(std::string label);
    void set_token_kind(int token_kind);
    /// All backgrounds take `c` with its alpha raised by 0.25.
    void set_background_color(engine::Color c);

    int get_cost() const { return cost_; }
    State get_state() const { return state_; }
    ButtonSide get_side() const { return side_; }
    const std::string& get_label() const { return label_; }
    engine::Color get_background_color() const { return background_; }
    /// Whether the cost and its token picture show.
    bool is_cost_shown() const;
    /// Caption and cost alpha: 0.75 while disabled.
    float text_alpha() const { return is_disabled() ? 0.75f : 1.0f; }
    float press_opacity() const { return press_opacity_; }

    void _draw(engine::Canvas& canvas) override;
    engine::Vec2 get_minimum_size() const override;

protected:
    void _gui_input(const engine::InputEvent& event) override;

private:
    int cost_ = 0;
    ButtonSide side_ = ButtonSide::LEFT;
    bool show_cost_ = true;
    bool show_cost_when_affordable_ = true;
    State state_ = State::NORMAL;
    std::string label_;
    int token_kind_ = 0;
    engine::Color background_{1, 1, 1, 0.25f};
    float press_opacity_ = REST_OPACITY;
};
