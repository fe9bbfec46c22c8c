#pragma once
// InputOutputItem: one reward row of the level end dialog: its title, what
// was achieved (a count or an amount, with an icon), an arrow and the tokens
// it earned. After its delay it fades in, springs up from half size, plays a
// rising click and emits `appeared`. An input-only row hides the arrow and
// the tokens.

#include <optional>
#include <string>

#include "effects/spring.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "utilities/tokens.h"

class TokenGlyph;

class InputOutputItem : public engine::BoxContainer {
    ENGINE_CLASS(InputOutputItem, engine::BoxContainer)

public:
    static constexpr double FADE_SECONDS = 0.25;
    static constexpr float START_SCALE = 0.5f;
    static constexpr float PIVOT_BELOW = 25.0f;

    InputOutputItem();

    std::string title;
    bool input_only = false;
    int index = 0;
    std::string input_text;
    std::string output_text;
    double animation_delay = 0.0;
    /// A resource path; the row draws a tinted marker for it.
    std::string input_icon;
    std::optional<Tokens::Types> output_icon;
    engine::Color input_modulate{1, 1, 1, 1};

    engine::Signal<> appeared;
    bool has_appeared() const { return appeared_; }

    engine::Label* get_title_label() const { return title_label_.get(); }
    engine::Control* get_input_section() const { return input_section_.get(); }
    engine::Control* get_output_section() const { return output_section_.get(); }
    engine::Control* get_arrow() const { return arrow_.get(); }
    engine::Label* get_output_text_label() const { return output_text_.get(); }

protected:
    void _ready() override;

private:
    engine::Task<> appear();

    engine::Handle<engine::Label> title_label_;
    engine::Handle<engine::BoxContainer> input_section_;
    engine::Handle<engine::Panel> input_icon_;
    engine::Handle<engine::Label> input_text_;
    engine::Handle<engine::Control> arrow_;
    engine::Handle<engine::BoxContainer> output_section_;
    engine::Handle<TokenGlyph> output_glyph_;
    engine::Handle<engine::Label> output_text_;
    engine::Task<> appear_task_;
    bool appeared_ = false;
};
