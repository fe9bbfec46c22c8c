#pragma once
// Shows every applied hit of the level as a number that pops up at the
// target, springs along the hit's direction, rises and fades. One object
// draws them all from a fixed ring of slots; the level scene holds one.
// While nothing draws the tree (a headless run) it makes no numbers.
//
// Contents: display modes and constants; the class-wide readers of the
// player's preference and of the spent STAR tokens; the hit listener; the
// ring and the stacking list; the per-frame step; drawing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/combat/damage_number.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "engine/text/font_style.h"

class DamageEntity;

class DamageNumberManager : public engine::Node2D {
    ENGINE_CLASS(DamageNumberManager, engine::Node2D)

public:
    enum class DisplayMode { NONE, STACKING, ALL };

    static constexpr double STACK_DISTANCE_THRESHOLD = 150.0;
    static constexpr double STACK_TIME_THRESHOLD = 0.35;
    /// Age at which a number has faded away.
    static constexpr double LIFETIME = 1.0;
    /// Longest spring step; a long frame cannot throw numbers far.
    static constexpr double MAX_SPRING_STEP = 1.0 / 30.0;
    /// Numbers are centred in a box this wide around their x.
    static constexpr float TEXT_BOX_WIDTH = 2000.0f;
    /// Units a second a number rises on top of its spring.
    static constexpr float RISE_SPEED = 100.0f;
    /// The shadow copy sits this much lower.
    static constexpr float SHADOW_OFFSET = 4.0f;
    /// Glyph raster sizes: exact up to this size, then about 9 % apart.
    static constexpr float EXACT_RASTER_SIZE = 16.0f;
    static constexpr double RASTER_SIZE_STEP = 1.0905077326652577; // 2^(1/8)
    /// Room a number takes, in ems of its font size: the advance of one character
    /// (digits of the heavy interface font) and the height of a line of digits.
    static constexpr float CHAR_ADVANCE_EM = 0.62f;
    static constexpr float LINE_HEIGHT_EM = 0.8f;
    /// Numbers side by side keep this gap (ems of the smaller one), so two never read as one.
    static constexpr float CROWD_GAP_EM = 0.5f;
    /// How far from its own spot a number may go to find room in a crowd: this many of
    /// its lines down, one up, and this many of its own widths to either side.
    static constexpr int CROWD_ROWS_BELOW = 3;
    static constexpr int CROWD_COLUMNS = 2;

    using DisplayModeReader = std::function<DisplayMode()>;
    using SpentStarTokensReader = std::function<int()>;
    /// Where the preference is read from, at every hit. Without one: the running game's
    /// Settings (damage_number_mode), or ALL outside a game.
    static void set_display_mode_reader(DisplayModeReader reader);
    static DisplayMode get_display_mode();
    /// Where the spent STAR tokens are read from at set-up. Without one: the running
    /// game's Tokens, or 0 outside a game.
    static void set_spent_star_tokens_reader(SpentStarTokensReader reader);
    /// 5.0 with no STAR tokens spent, falling linearly to 1.0 at 10 and beyond.
    static double compression_factor_for(int spent_star_tokens);

    int pool_size = 500;
    double position_stiffness = 200.0;
    double position_damping = 15.0;
    double scale_stiffness = 300.0;
    double scale_damping = 20.0;
    double compression_factor = 1.0;

    DamageNumberManager();

    /// The listener of every applied hit (class-wide receive_damage).
    void _on_receive_damage(const std::shared_ptr<DamageEntity>& damage_entity);
    /// Shows (or, when stacking, adds) a hit's number now.
    void show_damage_number(const DamageEntity& damage_entity);
    /// The ring's next slot; an active number there is overwritten.
    DamageNumber& get_from_pool();
    /// The first stacking number, in the order shown, that takes this hit; null when none does.
    DamageNumber* get_from_stacked_numbers(const DamageEntity& damage_entity);
    /// "1.2k", "250!!": the number's damage with one "!" per crit level.
    static std::string get_damage_text(const DamageNumber& damage_number);
    double get_font_size(const DamageEntity& damage_entity) const;
    /// Ages, springs and fades every active number.
    void update_damage_numbers(double delta);
    /// Half the width and height of the box a number's text takes at full size.
    static engine::Vec2 get_text_half_extent(const DamageNumber& damage_number);
    /// Where a number settles `seconds` from now, spring at rest, rise included.
    static engine::Vec2 get_settled_position(const DamageNumber& damage_number, double seconds = 0.0);

    const std::vector<DamageNumber>& get_slots() const { return slots_; }
    int get_pool_index() const { return pool_index_; }
    /// Slot indices of the numbers that still accept hits, in the order shown.
    const std::vector<int>& get_stacked_numbers() const { return stacked_numbers_; }
    int active_count() const;
    /// The engine weight that draws a slot's font weight (800 or 900).
    static engine::FontWeight font_weight_for(int font);
    /// The size a number's glyphs are rasterized at to be drawn at `size`: the
    /// size itself up to EXACT_RASTER_SIZE, above it the next of a series of
    /// sizes RASTER_SIZE_STEP apart (never smaller than `size`), so the sizes a
    /// popping number passes through share a few sets of glyphs.
    static float raster_size_for(float size);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    /// Something draws the tree: numbers are made and stepped only then.
    bool drawn() const;
    void setup_slots();
    void make_room(DamageNumber& number);
    engine::Task<> show_later(std::shared_ptr<DamageEntity> damage_entity, double delay);

    std::vector<DamageNumber> slots_;
    int pool_index_ = 0;
    std::vector<int> stacked_numbers_;
    engine::Connection receive_connection_;
};
