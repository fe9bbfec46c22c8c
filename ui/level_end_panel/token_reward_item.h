#pragma once
// TokenRewardItem: the big token of one kind at the foot of the level end
// dialog. Each add_value grows it on a spring towards its share of a full
// size and counts its number up; the plain kinds (BASIC, ADVANCED) rise into
// place as they grow and tick at every tenth of the way, the special kinds
// (STAR, TIME, CHALLENGE) chime once as they arrive. ARTIFACT has no big token.

#include <cstdint>
#include <optional>

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "utilities/tokens.h"

class TokenGlyph;

class TokenRewardItem : public engine::BoxContainer {
    ENGINE_CLASS(TokenRewardItem, engine::BoxContainer)

public:
    /// A kind's row: the amount that fills the token, and its largest size.
    struct KindRow {
        double max_size_value = 1.0;
        double max_scale = 1.0;
    };
    /// None for ARTIFACT.
    static std::optional<KindRow> kind_row(Tokens::Types type);
    static bool is_special_kind(Tokens::Types type);

    static constexpr float SPRITE_SIZE = 180.0f;
    static constexpr double COUNT_UP_SECONDS = 0.35;
    static constexpr double BOUNCE_AFTER = 0.25;

    explicit TokenRewardItem(Tokens::Types type = Tokens::Types::BASIC);

    Tokens::Types token_type;
    std::int64_t value = 0;
    std::int64_t total_value = 0;
    bool special = false;

    /// Adds to the shown amount: the token grows and the number counts up.
    void add_value(std::int64_t amount);

    /// The spring's value: 0 at rest before anything was added.
    double get_progress() const;
    double get_progress_target() const;
    /// The whole number the label shows.
    std::int64_t get_shown_value() const { return shown_value_; }
    engine::Control* get_sprite_container() const { return sprite_container_.get(); }
    engine::Label* get_value_label() const { return value_label_.get(); }

protected:
    void _ready() override;

private:
    void apply_progress(double p);
    void play_progress_sounds(double r);
    engine::Task<> bounce_later();

    engine::Handle<engine::Control> sprite_container_;
    engine::Handle<TokenGlyph> sprite_;
    engine::Handle<engine::Label> value_label_;
    engine::Handle<Spring> progress_spring_;
    engine::Handle<Transition> count_up_;
    std::int64_t shown_value_ = 0;
    double last_ratio_ = 0.0;
    engine::Task<> bounce_task_;
};
