#pragma once
// DamageMeterUI: a developer overlay that sums the damage dealt to every
// health in the level, grouped by where it came from (a tower kind, an
// explosion kind, burning, poison, the gem cannon...), one row per group
// under a total row, with or without overkill. Its texts are fixed English
// words: it is a tool, not part of the game's display.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/widgets/v_box_container.h"

namespace engine {
class Button;
class CheckBox;
class HBoxContainer;
class Label;
class PanelContainer;
class ProgressBar;
}
class DamageEntity;

class DamageMeterUI : public engine::VBoxContainer {
    ENGINE_CLASS(DamageMeterUI, engine::VBoxContainer)

public:
    /// The group a hit counts under ("ARROW", "Explosion_FIRE_TOWER_BALL", "Gem Cannon").
    static std::string group_key(const DamageEntity& hit);
    /// A key in words: underscores become spaces, each word capitalised ("Explosion Fire Tower Ball").
    static std::string key_in_words(const std::string& key);

    DamageMeterUI();

    std::map<std::string, double> current_wave_damage_registry;
    std::map<std::string, double> current_wave_damage_registry_with_overkill;
    double total_damage = 0.0;
    double total_damage_with_overkill = 0.0;
    std::map<int, std::map<std::string, double>> total_damage_registry;
    bool include_overkill = false;

    /// Counts one applied hit and redraws.
    void add_hit(const DamageEntity& hit);
    /// Clears every sum and row; the redraw shows a total of 0.
    void reset();
    void set_include_overkill(bool include);
    /// The rows' texts in order, the total row first (for tests and the log).
    std::vector<std::string> row_texts() const;
    /// The bar values in the same order.
    std::vector<double> row_bars() const;

protected:
    void _ready() override;

private:
    struct Row {
        engine::Handle<engine::PanelContainer> panel;
        engine::Handle<engine::Label> label;
        engine::Handle<engine::ProgressBar> bar;
    };
    Row make_row();
    void redraw();
    void on_wave_started(int wave_index);
    void remove_rows();

    std::vector<std::pair<std::string, Row>> damage_rows_;
    std::optional<Row> total_damage_row_;
    engine::Handle<engine::VBoxContainer> rows_;
    engine::Handle<engine::HBoxContainer> buttons_;
    engine::Handle<engine::CheckBox> overkill_box_;
};
