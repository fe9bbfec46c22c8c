/*
 * Turns amounts into a growing token and a running number. add_value sets two animations going: a
 * spring whose value passes through apply_progress to drive size, fade, height and sounds
 * together, and a transition that writes the label. The spring is created in _ready, so an amount
 * added earlier changes the number but sets no growth target.
 */
#include "ui/level_end_panel/token_reward_item.h"

#include <algorithm>
#include <cmath>

#include "effects/audio.h"
#include "engine/scene/scene_tree.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"
#include "ui/token_glyph.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(TokenRewardItem)

namespace {
// With unit mass, critical damping is 2·sqrt(stiffness): about 31.6 for the starting pair, so 50
// settles without overshoot, and 20 for the bouncy pair, so 10 swings past the target.
constexpr double START_STIFFNESS = 250.0;
constexpr double START_DAMPING = 50.0;
constexpr double BOUNCY_STIFFNESS = 100.0;
constexpr double BOUNCY_DAMPING = 10.0;
constexpr float START_SPRITE_SCALE = 0.25f;
constexpr float RISE = 100.0f;

Audio* audio() {
    Services* s = Services::current();
    return s ? s->find<Audio>() : nullptr;
}
} // namespace

std::optional<TokenRewardItem::KindRow> TokenRewardItem::kind_row(Tokens::Types type) {
    switch (type) {
        case Tokens::Types::BASIC:
        case Tokens::Types::ADVANCED: return KindRow{500.0, 1.0};
        case Tokens::Types::STAR:
        case Tokens::Types::TIME:
        case Tokens::Types::CHALLENGE: return KindRow{1.0, 0.7};
        case Tokens::Types::ARTIFACT: break;
    }
    return std::nullopt;
}

bool TokenRewardItem::is_special_kind(Tokens::Types type) {
    return type != Tokens::Types::BASIC && type != Tokens::Types::ADVANCED;
}

TokenRewardItem::TokenRewardItem(Tokens::Types type) : engine::BoxContainer(true), token_type(type) {
    set_name("TokenRewardItem");
    add_theme_constant_override("separation", 4);
    set_mouse_filter(MouseFilter::IGNORE);
    sprite_container_ = DialogWidgets::named<engine::Control>(this, "SpriteContainer");
    sprite_container_->set_custom_minimum_size({SPRITE_SIZE, SPRITE_SIZE});
    sprite_container_->set_mouse_filter(MouseFilter::IGNORE);
    sprite_ = DialogWidgets::named<TokenGlyph>(sprite_container_.get(), "TokenSprite", type);
    sprite_->set_size({SPRITE_SIZE, SPRITE_SIZE});
    value_label_ = DialogWidgets::label(this, "ValueLabel", "0", 48, ProjectColors::FOREGROUND);
    value_label_->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
}

void TokenRewardItem::_ready() {
    special = is_special_kind(token_type);
    sprite_->set_token_type(token_type);
    sprite_container_->set_pivot_offset({SPRITE_SIZE / 2, SPRITE_SIZE / 2});
    // The callbacks hold a handle and test it on each call, so one that fires after the item is
    // gone does nothing.
    const engine::Handle<TokenRewardItem> self(this);
    progress_spring_ = Spring::create({.add_to = this,
                                       .animated_callback =
                                           [self](const AnimatedValue& v) {
                                               if (TokenRewardItem* item = self.get()) item->apply_progress(v.c[0]);
                                           },
                                       .start = 0.0,
                                       .target = 0.0,
                                       .stiffness = START_STIFFNESS,
                                       .damping = START_DAMPING});
    // Puts the token in its hidden starting state at once: quarter size, fully transparent and,
    // for a plain kind, 100 lower.
    apply_progress(0.0);
}

double TokenRewardItem::get_progress() const {
    const Spring* s = progress_spring_.get();
    return s ? s->get_value().c[0] : 0.0;
}

double TokenRewardItem::get_progress_target() const {
    const Spring* s = progress_spring_.get();
    return s ? s->target.c[0] : 0.0;
}

void TokenRewardItem::apply_progress(double p) {
    const float scale = START_SPRITE_SCALE + (1.0f - START_SPRITE_SCALE) * float(p);
    sprite_container_->set_scale({scale, scale});
    // Opacity is full from p = 0.25 on; the clamp keeps it valid when the spring overshoots or
    // dips below 0.
    set_modulate(engine::Color(1, 1, 1, float(std::clamp(4.0 * p, 0.0, 1.0))));
    sprite_->set_position({0, special ? 0.0f : RISE * float(1.0 - p)});
    const double target = get_progress_target();
    // The target is 0 until an amount arrives, so this test also prevents a division by zero.
    if (target > 0.0) play_progress_sounds(p / target);
}

// Takes the share of the current target, not the raw progress. Raising the target lowers that
// share: p = 0.5 is 1.0 of target 0.5 but 0.625 of target 0.8, so a plain token ticks again on its
// way up. Plain ticks stop at 0.8.
void TokenRewardItem::play_progress_sounds(double r) {
    Audio* a = audio();
    if (special) {
        if (last_ratio_ < 0.9 && r >= 0.9 && a) {
            a->play_fx(Audio::sfx::CLICK, {.volume_db = 10.0, .pitch_scale = 0.5});
            a->play_fx(Audio::sfx::CORE_HEALED, {.volume_db = 7.5, .pitch_scale = 0.7});
        }
    } else if (r < 0.8 && std::floor(r / 0.1) != std::floor(last_ratio_ / 0.1) && a) {
        a->play_fx(Audio::sfx::CLICK, {.volume_db = 0.0});
    }
    last_ratio_ = r;
}

void TokenRewardItem::add_value(std::int64_t amount) {
    value += amount;
    const KindRow row = kind_row(token_type).value_or(KindRow{});
    if (Spring* s = progress_spring_.get()) {
        // For BASIC, 100 gives 0.2 and is lifted to 0.5, 400 gives 0.8, and 500 or more stays at
        // 1.0. One STAR already reaches its cap of 0.7. A row's max_scale must not be below 0.5,
        // since std::clamp needs ordered bounds.
        s->set_target(std::clamp(double(value) / row.max_size_value, 0.5, row.max_scale));
        s->add_velocity(0.025);
    }
    // The old count must go first, or two transitions would write the same label. The new one
    // starts from the number on show: adding 5 to a total of 10 while 6 shows counts from 6 to 15.
    if (Transition* old = count_up_.get()) old->queue_free();
    const engine::Handle<TokenRewardItem> self(this);
    count_up_ = Transition::create({.add_to = this,
                                    .animated_callback =
                                        [self](const AnimatedValue& v) {
                                            if (TokenRewardItem* item = self.get()) {
                                                item->shown_value_ = std::llround(v.c[0]);
                                                item->value_label_->set_text(std::to_string(item->shown_value_));
                                            }
                                        },
                                    .start = double(shown_value_),
                                    .target = double(value),
                                    .duration = COUNT_UP_SECONDS});
    bounce_task_ = bounce_later();
}

// Swaps the stiff spring for the bouncy one partway through the growth and adds a push. The values
// are not set back, so later amounts move on the bouncy spring from the start.
engine::Task<> TokenRewardItem::bounce_later() {
    co_await engine::wait_seconds(BOUNCE_AFTER, true);
    if (Spring* s = progress_spring_.get()) {
        s->stiffness = BOUNCY_STIFFNESS;
        s->damping = BOUNCY_DAMPING;
        s->add_velocity(0.1);
    }
}
