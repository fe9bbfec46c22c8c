#pragma once
// WaveProgressBar: the "survive" bar of levels that show one instead of the
// wave counter: the share of the health of all the level's wave enemies that
// has left play (killed or through the core), eased out and shown as a
// percentage. Shown once per level, never hidden again by its own code.

#include <string>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/scene/camera.h"
#include "engine/widgets/control.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"

class Level;
class Spring;

class WaveProgressBar : public engine::Control {
    ENGINE_CLASS(WaveProgressBar, engine::Control)

public:
    static constexpr double EASE_CURVE = 0.35;
    /// The strip never gets narrower than this share of its full width.
    static constexpr double MIN_SHOWN_SHARE = 0.005;
    static constexpr engine::Vec2 BAR_SIZE{560, 34};

    /// The shown share of a defeated share p (0..1): 1 − (1 − p)^(1 / 0.35).
    static double eased_share(double p);
    /// "86%": rounded up below 1, down above 99, else to the nearest (halves away from zero).
    static std::string percent_text(double eased);
    /// Health of every enemy of the level's waves (doubled for twin bosses); 0 in endless modes.
    static double compute_total_health(const Level& level);

    WaveProgressBar();

    /// Shows the bar and starts following the level's spawn manager (once).
    void appear();

    bool active = false;
    double total_health = 0.0;
    double defeated_health = 0.0;
    /// Width of the middle strip at full share.
    float full_bar_width = BAR_SIZE.x;

    /// The shadow caster in the bar's shape; its horizontal scale follows the shown value.
    engine::LightOccluder* get_occluder() const { return occluder_.get(); }
    engine::Label* get_percent_label() const { return percent_.get(); }
    engine::Panel* get_strip() const { return strip_.get(); }
    double get_shown_share() const;
    /// Portrait layout: the percent text moves right and aligns left.
    void set_portrait_styles();

protected:
    void _physics_process(double delta) override;

private:
    void on_enemy_defeated(engine::ObjectId enemy);

    engine::Handle<engine::Panel> strip_;
    engine::Handle<engine::LightOccluder> occluder_;
    engine::Handle<engine::Label> percent_;
    engine::Handle<Spring> progress_spring_;
    engine::ScopedConnection defeated_connection_;
};
