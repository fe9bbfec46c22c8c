/*
 * Turns hits that arrive through a class-wide signal into text that springs, rises and fades, all
 * held in one fixed vector of slots. A hit is filtered by the display mode and its own props,
 * waits out any delay, then either adds to a number still open for stacking or takes the next
 * slot, where it gets its text, colours, size and a free place. Each drawn frame ages the slots
 * and requests a redraw, and drawing only reads them. The stacking list holds indices into the
 * slots, so code that reuses, closes or rebuilds a slot must update that list too.
 */
#include "effects/combat/damage_number_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "effects/combat/damage_number_size_curve.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/health/health_component.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"
#include "utilities/tokens.h"
#include "utilities/user_preferences.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(DamageNumberManager)

namespace {

// The static lives inside the function, so it exists by the first call, even one made during
// another file's static initialisation. An empty std::function tests false, which is how callers
// see that no reader is installed.
DamageNumberManager::DisplayModeReader& mode_reader() {
    static DamageNumberManager::DisplayModeReader reader;
    return reader;
}

DamageNumberManager::SpentStarTokensReader& star_reader() {
    static DamageNumberManager::SpentStarTokensReader reader;
    return reader;
}

} // namespace

void DamageNumberManager::set_display_mode_reader(DisplayModeReader reader) { mode_reader() = std::move(reader); }

DamageNumberManager::DisplayMode DamageNumberManager::get_display_mode() {
    if (mode_reader()) return mode_reader()();
    // Without a reader installed, the player's preference from the running game's settings.
    if (Services* services = Services::current())
        if (Settings* settings = services->find<Settings>(); settings && settings->user_prefs) {
            switch (settings->user_prefs->damage_number_mode) {
            case DamageNumberMode::NONE: return DisplayMode::NONE;
            case DamageNumberMode::STACKING: return DisplayMode::STACKING;
            case DamageNumberMode::ALL: return DisplayMode::ALL;
            }
        }
    // Reached when there are no services, settings or preferences, and also for a stored mode
    // outside the three cases.
    return DisplayMode::ALL;
}

namespace {
// Asks the installed reader first, then the running game's Tokens. The fallback of 0 leads to the
// largest compression factor, 5.0.
int spent_star_tokens() {
    if (star_reader()) return star_reader()();
    if (Services* services = Services::current())
        if (Tokens* tokens = services->find<Tokens>()) return tokens->get_spent_tokens(Tokens::Types::STAR);
    return 0;
}
} // namespace

void DamageNumberManager::set_spent_star_tokens_reader(SpentStarTokensReader reader) {
    star_reader() = std::move(reader);
}

double DamageNumberManager::compression_factor_for(int spent_star_tokens) {
    // Dividing by 10.0 keeps the fraction: 5 tokens give t = 0.5 and a factor of 3.0. At 15 tokens
    // the line would reach -1.0, and the max holds it at 1.0.
    double t = spent_star_tokens / 10.0;
    return std::max(1.0, 5.0 + (1.0 - 5.0) * t);
}

DamageNumberManager::DamageNumberManager() : engine::Node2D("DamageNumberManager") {}

void DamageNumberManager::setup_slots() {
    // The ring needs at least one slot: get_from_pool takes its index modulo the slot count, and a
    // negative size would turn into a huge one in the cast below.
    if (pool_size < 1) {
        engine::log_warning("DamageNumberManager: pool_size below 1; using 1");
        pool_size = 1;
    }
    slots_.assign(static_cast<size_t>(pool_size), DamageNumber{});
    pool_index_ = 0;
    // The old indices refer to numbers that assign has just wiped, so the list has to be emptied
    // with them.
    stacked_numbers_.clear();
}

void DamageNumberManager::_enter_tree() {
    setup_slots();
    // The lambda holds a bare this, so the connection is kept for _exit_tree to cut.
    receive_connection_ = HealthComponent::static_signals.receive_damage.connect(
        [this](const std::shared_ptr<DamageEntity>& hit) { _on_receive_damage(hit); }, this);
    ZIndex::set_layer(*this, ZIndex::DAMAGE_NUMBER);
    // Read once on entering the tree; tokens spent later change the font sizes only after the node
    // enters again.
    compression_factor = compression_factor_for(spent_star_tokens());
    engine::log_info("compression_factor: " + std::to_string(compression_factor));
    set_process(true);
}

void DamageNumberManager::_exit_tree() {
    HealthComponent::static_signals.receive_damage.disconnect(receive_connection_);
    set_process(false);
}

void DamageNumberManager::_process(double delta) {
    // Numbers are only ever seen: with nothing drawing the tree (a headless run) none is made.
    if (!drawn()) return;
    // Skipped while nothing is drawn, so numbers already shown neither age nor move until drawing
    // resumes.
    update_damage_numbers(delta);
    queue_redraw();
}

bool DamageNumberManager::drawn() const {
    const engine::SceneTree* tree = get_tree();
    return tree && tree->is_drawn();
}

void DamageNumberManager::_on_receive_damage(const std::shared_ptr<DamageEntity>& damage_entity) {
    if (!damage_entity || !drawn()) return;
    if (get_display_mode() == DisplayMode::NONE) return;
    const DamageNumberProps& props = damage_entity->damage_number_props;
    if (!props.show_damage_number) return;
    if (props.delay > 0.0) {
        // The shared pointer goes into the coroutine by value, so the hit stays alive through the
        // wait even if its sender lets go of it.
        engine::detach(show_later(damage_entity, props.delay));
        return;
    }
    show_damage_number(*damage_entity);
}

engine::Task<> DamageNumberManager::show_later(std::shared_ptr<DamageEntity> damage_entity, double delay) {
    co_await engine::wait_seconds(delay);
    show_damage_number(*damage_entity);
}

DamageNumber* DamageNumberManager::get_from_stacked_numbers(const DamageEntity& hit) {
    // Every open number is asked, oldest first: in a crowd the oldest is often of
    // another kind or crit level, and stopping there would start a new number for
    // each hit and pile them up, the very thing stacking is for.
    const double threshold = STACK_DISTANCE_THRESHOLD * STACK_DISTANCE_THRESHOLD;
    // Distances are compared squared, 150 * 150 = 22500, which saves a square root; a hit exactly
    // 150 away does not match. The number's start point is used because its drawn position keeps
    // moving.
    for (int index : stacked_numbers_) {
        DamageNumber& number = slots_[static_cast<size_t>(index)];
        if (number.report_as != hit.report_as) continue;
        if (number.crit_level != hit.damage_number_props.crit_level) continue;
        if (number.start_position.distance_squared_to(hit.damage_number_props.global_position) >= threshold) continue;
        return &number;
    }
    return nullptr;
}

DamageNumber& DamageNumberManager::get_from_pool() {
    // Lets a number be shown before the node has entered the tree and set up its slots.
    if (slots_.empty()) setup_slots();
    const int index = pool_index_;
    // Steps on without looking for an inactive slot: with 500 slots, 499 is followed by 0, and the
    // slot reused is the one handed out longest ago.
    pool_index_ = (pool_index_ + 1) % static_cast<int>(slots_.size());
    // A number overwritten while it still stacks must not take hits for its successor.
    std::erase(stacked_numbers_, index);
    return slots_[static_cast<size_t>(index)];
}

void DamageNumberManager::show_damage_number(const DamageEntity& hit) {
    const bool stacking = get_display_mode() == DisplayMode::STACKING;
    const DamageNumberProps& props = hit.damage_number_props;
    if (stacking) {
        if (DamageNumber* number = get_from_stacked_numbers(hit)) {
            // Only the sum, the count, the text and the scale speed change. Age, place, colour and
            // font size stay those of the first hit, so stacking does not prolong a number's life.
            number->damage += hit.damage;
            number->stacks += 1;
            number->text = get_damage_text(*number);
            // The push makes the number bounce on each added hit. Testing before adding keeps a
            // burst from building up speed: 14 becomes 17, and at 17 nothing more is added.
            if (number->scale_velocity < 15.0) number->scale_velocity += 3.0;
            return;
        }
    }

    DamageNumber& number = get_from_pool();
    const int index = static_cast<int>(&number - slots_.data());
    // The slot may still hold an earlier number, so each field that a later step reads is set
    // again here.
    number.active = true;
    number.start_position = props.global_position;
    number.position = props.global_position;
    number.target_position = props.global_position + hit.direction * props.impact_strength;
    number.position_velocity = {};
    // Starting at 0 with a target of 1 is what makes the number pop up through the scale spring.
    number.scale = 0.0;
    number.target_scale = 1.0;
    number.scale_velocity = 0.0;
    number.animation_time = 0.0;
    number.opacity = 0.0;
    number.stacks = 1;
    number.stackable = false;
    number.damage = hit.damage;
    number.report_as = hit.report_as;
    number.crit_level = props.crit_level;
    number.text = get_damage_text(number);

    if (number.crit_level > 0) {
        number.font = DamageNumber::CRIT_FONT_WEIGHT;
        number.fill_color =
            number.crit_level == 1 ? ProjectColors::HIGHLIGHTED_FOREGROUND_2 : ProjectColors::HIGHLIGHTED_FOREGROUND_3;
    } else {
        number.font = DamageNumber::PLAIN_FONT_WEIGHT;
        number.fill_color = engine::Color(1, 1, 1, 1);
    }
    number.font_size = get_font_size(hit);
    // A hit's own colour replaces the plain or crit colour. This has to come before the shadow,
    // which is derived from the fill.
    if (props.modulate) number.fill_color = *props.modulate;
    number.shadow_color = ColorUtils::darkened_hue_shift(number.fill_color, 0.65);
    number.impact_direction = hit.direction;
    // Needs the text, font size and target position set above, since the box to be placed is
    // worked out from them.
    make_room(number);

    if (stacking) {
        // The flag and the list entry are set together and must be cleared together;
        // update_damage_numbers does so when the stacking time is over.
        number.stackable = true;
        stacked_numbers_.push_back(index);
    }
}

std::string DamageNumberManager::get_damage_text(const DamageNumber& number) {
    std::string text;
    // From 1000 up the fraction is cut off before formatting; below that the value is rounded, so
    // 249.6 at crit level 2 reads "250!!".
    if (number.damage >= 1000.0) {
        text = StringUtils::format_number(std::trunc(number.damage));
    } else {
        double rounded = std::round(number.damage);
        // NaN fails the comparison with 1000 and lands here, where it becomes 0, because
        // converting it to an integer is undefined.
        text = std::to_string(static_cast<long long>(std::isfinite(rounded) ? rounded : 0.0));
    }
    if (number.crit_level > 0) text.append(static_cast<size_t>(number.crit_level), '!');
    return text;
}

double DamageNumberManager::get_font_size(const DamageEntity& hit) const {
    // The crit bonus is added after the curve and so is not compressed. With the built-in curve,
    // damage 20 at factor 5 samples at 100 and gives 32; crit level 1 makes it 42.
    return DamageNumberSizeCurve::shared().sample(hit.damage * compression_factor) +
           10.0 * hit.damage_number_props.crit_level;
}

engine::Vec2 DamageNumberManager::get_text_half_extent(const DamageNumber& number) {
    const float size = static_cast<float>(std::max(0.0, number.font_size));
    // Uses the full font size, not the current scale, so a number still popping up already claims
    // its final room. "250" at size 100 gives half extents of 93 and 40.
    return {0.5f * CHAR_ADVANCE_EM * size * static_cast<float>(number.text.size()), 0.5f * LINE_HEIGHT_EM * size};
}

engine::Vec2 DamageNumberManager::get_settled_position(const DamageNumber& number, double seconds) {
    // Y grows downwards, so the rise is subtracted: at age 0.3 a number sits 30 units above its
    // target. _draw applies the same rise, which keeps this in line with what is seen.
    return number.target_position - engine::Vec2(0.0f, RISE_SPEED * static_cast<float>(number.animation_time + seconds));
}

namespace {
/// A place beside a number's own spot: whole lines down (negative: up) and whole widths aside.
struct CrowdPlace {
    int column;
    int row;
};

/// Every place a crowded number may take, besides its own spot.
const std::vector<CrowdPlace>& crowd_places() {
    // Built on the first call and then shared. Rows -1 to 3 by columns -2 to 2, less the number's
    // own spot, make 24 places, the size of the array that make_room copies them into.
    static const std::vector<CrowdPlace> places = [] {
        std::vector<CrowdPlace> out;
        for (int row = -1; row <= DamageNumberManager::CROWD_ROWS_BELOW; ++row)
            for (int column = -DamageNumberManager::CROWD_COLUMNS; column <= DamageNumberManager::CROWD_COLUMNS; ++column)
                if (row != 0 || column != 0) out.push_back({column, row});
        return out;
    }();
    return places;
}
} // namespace

void DamageNumberManager::make_room(DamageNumber& number) {
    // Hits that land together on a crowd would print over and beside each other
    // until "37" next to "36" reads "3736". Every number rises alike, so a shown
    // number keeps its place relative to a new one: a new number whose box would
    // touch one already shown, or stand beside it without a gap, takes the nearest
    // free place around its own spot instead, and pops up and springs there. A
    // flood that fills them all overlaps rather than wander off its target. The
    // start point stays the hit's, for stacking.
    const engine::Vec2 half = get_text_half_extent(number);
    auto is_free = [&](engine::Vec2 at) {
        for (const DamageNumber& other : slots_) {
            // The new number is already active in its slot and would otherwise block itself.
            if (&other == &number || !other.active) continue;
            const engine::Vec2 d = at - get_settled_position(other);
            const engine::Vec2 other_half = get_text_half_extent(other);
            const float gap = CROWD_GAP_EM * static_cast<float>(std::min(number.font_size, other.font_size));
            // Boxes collide only if they overlap on both axes. The gap widens the horizontal test
            // alone, and edges that exactly meet count as free, so numbers may stack line on line.
            if (std::fabs(d.x) < half.x + other_half.x + gap && std::fabs(d.y) < half.y + other_half.y) return false;
        }
        return true;
    };
    const engine::Vec2 home = number.target_position;
    if (is_free(home)) return;
    const float line = 2.0f * half.y;
    const float width = 2.0f * half.x + CROWD_GAP_EM * static_cast<float>(number.font_size);
    // Nearest first, by how far the number would be drawn from its spot; of equals,
    // below before above and right before left.
    std::array<CrowdPlace, (CROWD_ROWS_BELOW + 2) * (2 * CROWD_COLUMNS + 1) - 1> places;
    std::copy(crowd_places().begin(), crowd_places().end(), places.begin());
    auto offset = [&](const CrowdPlace& p) { return engine::Vec2(width * p.column, line * p.row); };
    // The order depends on the number's own width, so it is sorted anew for each crowded number.
    // "250" at size 40 has a line of 32 and a width of 94.4: it tries one line down, one up, two
    // down, then one width right, one left, and three down.
    std::stable_sort(places.begin(), places.end(), [&](const CrowdPlace& a, const CrowdPlace& b) {
        const float da = offset(a).length_squared(), db = offset(b).length_squared();
        if (da != db) return da < db;
        if ((a.row < 0) != (b.row < 0)) return b.row < 0;
        return a.column > b.column;
    });
    for (const CrowdPlace& place : places) {
        const engine::Vec2 at = home + offset(place);
        if (is_free(at)) {
            // The whole flight moves over, so numbers of one spot do not start on top of each other either.
            number.position += at - home;
            number.target_position = at;
            return;
        }
    }
}

int DamageNumberManager::active_count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const DamageNumber& n) { return n.active; }));
}

void DamageNumberManager::update_damage_numbers(double delta) {
    // Only the springs use the capped step; age takes the full delta. A frame of 0.1 s ages a
    // number by 0.1 but moves its springs by 1/30, so fading keeps to time.
    const double step = std::min(delta, MAX_SPRING_STEP);
    for (size_t i = 0; i < slots_.size(); ++i) {
        DamageNumber& n = slots_[i];
        if (!n.active) continue;
        n.animation_time += delta;

        const engine::Vec2 accel = (n.target_position - n.position) * static_cast<float>(position_stiffness) -
                                   n.position_velocity * static_cast<float>(position_damping);
        // Velocity is updated first and the position then uses the new value, which keeps the
        // spring steadier than stepping both from old values.
        n.position_velocity += accel * static_cast<float>(step);
        n.position += n.position_velocity * static_cast<float>(step);
        // The default damping of 20 is below the critical 2 * sqrt(300), about 34.6, so the scale
        // overshoots 1 before it settles.
        const double scale_accel = scale_stiffness * (n.target_scale - n.scale) - scale_damping * n.scale_velocity;
        n.scale_velocity += scale_accel * step;
        n.scale += n.scale_velocity * step;

        // This runs before the fade can free the slot, so even one very long frame leaves no
        // inactive number in the stacking list.
        if (n.stackable && n.animation_time >= STACK_TIME_THRESHOLD) {
            n.stackable = false;
            std::erase(stacked_numbers_, static_cast<int>(i));
        }

        // Opacity climbs over the first 0.1 s, holds until 0.5 and falls to 0 at 1.0: ages 0.05
        // and 0.75 both give 0.5.
        if (n.animation_time < 0.5) {
            n.opacity = std::min(1.0, n.animation_time / 0.1);
        } else {
            n.opacity = 1.0 - std::min(1.0, (n.animation_time - 0.5) / 0.5);
            // The small tolerance catches a rounding remainder at the end of the fade, so the slot
            // is released.
            if (n.opacity <= 1e-9) n.active = false;
        }
        // Alpha is overwritten at each step, so an alpha given through the hit's modulate colour
        // has no effect.
        n.fill_color.a = static_cast<float>(n.opacity);
        n.shadow_color.a = static_cast<float>(n.opacity);
    }
}

engine::FontWeight DamageNumberManager::font_weight_for(int font) {
    return font >= DamageNumber::CRIT_FONT_WEIGHT ? engine::FontWeight::BLACK : engine::FontWeight::EXTRA_BOLD;
}

float DamageNumberManager::raster_size_for(float size) {
    if (size <= EXACT_RASTER_SIZE) return size;
    // Counts the steps above 16, rounded up: size 20 needs 2.58, so 3 steps, giving 20.75 and then
    // 21. The 1e-9 stops rounding error from lifting a size that lies on a step to the next one;
    // the max below covers the case where that leaves the result too small.
    const double steps = std::ceil(std::log(double(size) / EXACT_RASTER_SIZE) / std::log(RASTER_SIZE_STEP) - 1e-9);
    return std::max(size, static_cast<float>(std::ceil(EXACT_RASTER_SIZE * std::pow(RASTER_SIZE_STEP, steps))));
}

void DamageNumberManager::_draw(engine::Canvas& canvas) {
    engine::TextSystem* text = canvas.text();
    if (!text) return;
    for (const DamageNumber& n : slots_) {
        if (!n.active || n.opacity <= 0.0) continue;
        // The scale starts at 0, so the size is held at 1 or more, which also keeps the division
        // by the raster size valid.
        const float size = std::floor(static_cast<float>(std::max(1.0, n.font_size * n.scale)));
        // A popping number passes through every size; its glyphs come from a
        // few raster sizes, drawn scaled down to this one.
        const float raster = raster_size_for(size);
        const float shrink = size / raster;
        engine::TextStyle style;
        style.font_size = raster;
        style.weight = font_weight_for(n.font);
        style.bold_weight = style.weight;
        style.align = engine::TextAlign::CENTER;
        // The fading colour is passed to draw_text instead, so the style given to the layout does
        // not change as the number fades.
        style.color = engine::Color(1, 1, 1, 1);
        const engine::TextLayout& layout = text->layout(n.text, style, TEXT_BOX_WIDTH);
        const float line_baseline = layout.lines().empty() ? raster : layout.lines().front().baseline;
        const engine::Vec2 at = to_local(n.position);
        // The spring carries the number; it also rises 100 units a second.
        const float baseline = at.y + size / 2.0f - RISE_SPEED * static_cast<float>(n.animation_time);
        // Puts the transform's origin at the middle of the text box, on the first baseline, so
        // shrinking leaves that point in place.
        const engine::Vec2 box_corner(-TEXT_BOX_WIDTH / 2.0f, -line_baseline);
        // The shadow goes first so that the fill covers it. Its offset is part of the translation,
        // not of the scaled text, and stays 4 units at any size.
        for (const auto& [offset, color] : {std::pair{SHADOW_OFFSET, n.shadow_color}, std::pair{0.0f, n.fill_color}}) {
            canvas.push_transform(engine::Transform2D::make({at.x, baseline + offset}, 0.0f, {shrink, shrink}));
            canvas.draw_text(layout, box_corner, color);
            canvas.pop_transform();
        }
    }
}
