/*
 * Runs one level from set-up to removal: it settles which level, mode and waves are played,
 * generates the map's entities, and relays damage, poison, gem and spawn signals to the challenges
 * and to its own listeners. The constructor makes the helper nodes, _ready runs set_up once, and
 * the destructor takes the outside hooks back. A single shared handle names the active level, and
 * set_up fills it before the entities are made and before ready is emitted. Other objects are held
 * through handles or instance ids, so they are looked up again and tested at each use, often with
 * a neutral fallback such as 0, 1.0 or an empty list.
 */
#include "gameplay/level/level.h"

#include <algorithm>
#include <limits>

#include "effects/combat/damage_number_manager.h"
#include "effects/music_player.h"
#include "engine/core/mixin_cast.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/build_point/build_point.h"
#include "entities/core/core.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/tower.h"
#include "entities/pool/pool_manager.h"
#include "entities/spawn_point/spawn_point.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/tower_interface.h"
#include "gameplay/health/health_component.h"
#include "entities/tower/tower_type.h"
#include "gameplay/cursor/cursor.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/level/overkill_chain.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "gameplay/status_effects/poison_status.h"
#include <cmath>
#include "gameplay/status/status.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_component.h"
#include "gameplay/tiles/tiles.h"
#include "levels/levels.h"
#include "levels/wave_generator.h"
#include "utilities/console.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Level)

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics start. It holds a handle and not a raw pointer, so a freed level reads as null.
engine::Handle<Level>& active_level_handle() {
    static engine::Handle<Level> handle;
    return handle;
}

// Null has two causes, no current Services context or a context without a catalogue, and callers
// treat both alike.
Levels* find_levels() {
    Services* s = Services::current();
    return s ? s->find<Levels>() : nullptr;
}

// Searches depth first in child order and does not test the starting node itself. A child is
// tested before its subtree, and that subtree before the next sibling, so with several layers the
// first in tree order wins.
Tiles* find_first_tiles(engine::Node& node) {
    for (const auto& child : node.children()) {
        if (auto* tiles = engine::object_cast<Tiles>(child.get())) return tiles;
        if (Tiles* deeper = find_first_tiles(*child)) return deeper;
    }
    return nullptr;
}

// Flattens a hit into plain values, so a challenge needs no access to the source node. If the
// source is already gone, has_source is false and from_arrow_tower keeps its default.
ChallengeHit challenge_hit_of(const DamageEntity& hit) {
    ChallengeHit out;
    out.amount = hit.damage;
    engine::Node* source = hit.source.get();
    out.has_source = source != nullptr;
    if (source) {
        engine::Node* shooter = source;
        // A projectile names the tower that fired it.
        if (source->has_property("shooter_node")) {
            // The property carries the tower's instance id as a number. If that tower no longer
            // exists the lookup finds nothing, and the projectile itself stays the shooter for the
            // tower test below.
            const engine::Variant v = source->get("shooter_node");
            if (v.is_number())
                if (auto* n = engine::object_cast<engine::Node>(engine::object_from_id(engine::ObjectId(v.to_int()))))
                    shooter = n;
        }
        if (auto* tower = engine::mixin_cast<TowerInterface>(shooter)) out.from_arrow_tower = tower->is_arrow_tower();
    }
    out.lightning_tail = hit.damage_type == Damage::DamageType::LIGHTNING_TAIL;
    // The entry is optional; without a number in it lightning_jump keeps its default.
    if (const engine::Variant* jump = hit.meta.find("lightning_jump"); jump && jump->is_number())
        out.lightning_jump = jump->to_int();
    return out;
}

// Kinds other than burn and explosion are reported as OTHER, but the total is still read for the
// exact kind passed in. An OTHER report therefore holds the total of one kind, not the sum of all
// the remaining ones.
DamageMeterReport meter_report_of(DamageComponent& meter, DamageComponent::DamageReportType type) {
    DamageMeterReport out;
    out.report_type = type == DamageComponent::DamageReportType::BURN        ? DamageMeterReport::Type::BURN
                      : type == DamageComponent::DamageReportType::EXPLOSION ? DamageMeterReport::Type::EXPLOSION
                                                                              : DamageMeterReport::Type::OTHER;
    out.total_of_type = meter.get_report_damage(type);
    return out;
}

} // namespace

void Level::bind_properties(engine::ClassBuilder<Level>& b) {
    b.property("level", &Level::level).property("mode", &Level::mode);
    b.property(
        "seed",
        [](Level& l, const engine::Variant& v) {
            // Returning false refuses a value that is not a number and leaves the seed as it was.
            // The seed passes through a signed 64-bit number both ways: the highest unsigned value
            // reads back as -1, and setting -1 restores it. set_up hands the seed to the
            // generators, so it has to be set before then.
            if (!v.is_number()) return false;
            l.seed = std::uint64_t(v.to_int());
            return true;
        },
        [](const Level& l) { return std::int64_t(l.seed); });
}

// The helpers are made here and not in set_up, so the spawn manager, wallet and meter can be
// reached before the level enters the tree. Early spawn is read from the upgrade values here, so
// those must be current before a level is constructed.
Level::Level() : engine::Node2D("Level"), LevelInterface(*this, DEFAULT_SEED) {
    early_spawn_enabled = upgrade_values().get_value(UpgradeId::EARLY_SPAWN) == 1.0;
    start_wave_button.early_spawn_enabled = early_spawn_enabled;
    make_child<EnemyStatusManager>();
    make_child<PoolManager>();
    make_child<DamageNumberManager>();
    spawn_manager_ = engine::Handle<SpawnManager>(make_child<SpawnManager>());
    make_child<GemMultiMesh>();
    gem_stash_ = engine::Handle<GemStash>(static_cast<GemStash*>(add_child(GemStash::Scene::instantiate())));
    global_damage_component_ = engine::Handle<DamageComponent>(make_child<DamageComponent>("GlobalDamageComponent"));
    camera_ = engine::Handle<LevelCamera>(make_child<LevelCamera>());
    camera_->current = false;  // made current at set-up
    enemy_target_ = engine::Handle<EnemyTarget>(make_child<EnemyTarget>());
    // The drawn pointer, on a layer of its own above everything.
    make_child<engine::CanvasLayer>("CursorLayer")->make_child<Cursor>();
    tower_stats_ = std::make_unique<TowerStatsStandIn>();
}

Level::~Level() {
    // The handle is cleared only if it still names this level, as a newer one may have taken it
    // over. This has to precede the undo calls: the one from connect_signals clears the challenge
    // queries when no level is active and leaves them alone when another level is.
    if (active_level_handle().refers_to(this)) active_level_handle().reset();
    for (auto& undo : disconnects_) undo();
}

// --- class-wide --------------------------------------------------------------------------

Level* Level::get_active_level() { return active_level_handle().get(); }

// Returns at once when a level is active and otherwise waits for the next ready signal. After the
// wait the active level is read again, so the handle can be empty if the level went away in
// between. The quick path tests only the active handle, which set_up fills before it generates the
// entities.
engine::Task<engine::Handle<Level>> Level::level_ready() {
    if (Level* active = get_active_level()) co_return engine::Handle<Level>(active);
    co_await static_signals.ready;
    co_return engine::Handle<Level>(get_active_level());
}

// The walk starts at the node itself, so a level passed in finds itself, and with nested levels
// the nearest one wins. Null in, or no level above, gives null.
Level* Level::of(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->get_parent())
        if (auto* level = engine::object_cast<Level>(const_cast<engine::Node*>(n))) return level;
    return nullptr;
}

// Keeps the order of the actions and writes coords as a two-element array, x then y. The keys
// enchant and tower_type are present only for their own action type and only when the action holds
// a value, so readers must test for them.
engine::VariantArray Level::get_readable_action_list() {
    engine::VariantArray out;
    for (const PlayerAction& a : action_list) {
        engine::VariantMap m;
        m.set("type", std::string(PlayerActionNames::type_name(a.type)));
        m.set("coords", engine::VariantArray{engine::Variant(std::int64_t(a.coords.x)), engine::Variant(std::int64_t(a.coords.y))});
        if (a.type == LevelInterface::ActionType::ENCHANT_TOWER && a.enchant)
            m.set("enchant", std::string(Enchants::get_enchant_string_id(*a.enchant)));
        if (a.type == LevelInterface::ActionType::BUILD_TOWER && a.tower_type) m.set("tower_type", std::string(tower_type_name(*a.tower_type)));
        out.push_back(m);
    }
    return out;
}

// The signals are class-wide, so one call covers every level that is played, not just the current
// one. The lambdas keep a reference to the player, which must be alive whenever they run.
void Level::connect_music(MusicPlayer& music) {
    static_signals.level_complete.connect([&music](engine::ObjectId) { music.on_level_finished(); }, &music);
    static_signals.level_fail.connect([&music](engine::ObjectId) { music.on_level_finished(); }, &music);
    SpawnManager::static_signals.enemy_spawned.connect(
        [&music](engine::ObjectId id) {
            auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
            if (!enemy) return;
            MusicPlayer::SpawnedEnemy seen;
            Level* active = get_active_level();
            seen.in_final_level = active && active->level == LevelType::LEVEL_10;
            seen.is_boss = Enemies::is_enemy_boss(enemy->type);
            seen.main_boss_id = enemy->main_boss_id.value_or(engine::INVALID_OBJECT_ID);
            seen.id = id;
            music.on_enemy_spawned(seen);
        },
        &music);
}

// --- set-up ---------------------------------------------------------------------------------

const LevelConfig& Level::level_config() const {
    // The static empty row gives callers a valid reference even without a catalogue. The row is
    // looked up from the current value of level on each call, so a changed level means a different
    // row.
    static const LevelConfig empty;
    Levels* levels = find_levels();
    return levels ? levels->get_level_config(level) : empty;
}

void Level::_enter_tree() {
    // Read again each time the level enters the tree, unlike set_up, which runs once.
    // on_receive_damage passes this chance on with each hit.
    overkill_retarget_chance = upgrade_values().get_value(UpgradeId::LIGHTNING_TOWER_OVERKILL_RETRIGGER_CHANCE);
}

void Level::_ready() {
    if (set_up_done_) return;
    // The flag is set before the call, so a second _ready returns at once, even one arriving while
    // set_up is still running.
    set_up_done_ = true;
    set_up();
}

void Level::_exit_tree() {
    if (active_level_handle().refers_to(this)) active_level_handle().reset();
}

// The order of the steps matters. Level and mode are corrected before the row is read, the
// generators are seeded before entities are made, and spawn points are registered before the
// endless generator asks for their indices.
void Level::set_up() {
    Services* services = Services::current();
    Levels* levels = find_levels();
    if (!levels) engine::log_warning("Level: no level catalogue; the level runs with an empty row");
    // Both values are open properties and can hold a number that names nothing, so they are
    // checked before they select a row. Valid levels run from 0 to LEVEL_TYPE_COUNT - 1;
    // LEVEL_TYPE_COUNT itself already falls back to LEVEL_1.
    if (int(level) < 0 || int(level) >= LEVEL_TYPE_COUNT) {
        engine::log_warning("Level: level value " + std::to_string(int(level)) + " names no level; playing LEVEL_1");
        level = LevelType::LEVEL_1;
    }
    // Relies on UNRESTRICTED_ENDLESS being the last mode: one added after it would be turned into
    // NORMAL here.
    if (int(mode) < 0 || int(mode) > int(Mode::UNRESTRICTED_ENDLESS)) {
        engine::log_warning("Level: mode value " + std::to_string(int(mode)) + " names no mode; playing NORMAL");
        mode = Mode::NORMAL;
    }

    // 1-4: the row, the mode, the waves.
    const LevelConfig& row = level_config();
    // Endless modes skip this test because their waves come from a generator and not from the row.
    // The fallback rewrites mode itself, so every later step, challenges included, treats the run
    // as a normal one.
    if (!Levels::is_any_endless_mode(mode) && !row.has_mode(mode)) {
        engine::log_info("Mode " + std::string(mode_name(mode)) + " not found for level " +
                         std::to_string(int(level)) + ", using normal mode");
        mode = Mode::NORMAL;
    }
    // Stored after the fallbacks, so it is the mode really played and not the one asked for.
    if (levels) levels->progress().last_played_mode = mode;
    waves.clear();
    // TOKEN_LIMIT plays the waves of NORMAL. Endless modes leave the list empty, which is why it
    // is cleared first.
    if (!Levels::is_any_endless_mode(mode))
        waves = row.mode_or_normal(mode == Mode::TOKEN_LIMIT ? Mode::NORMAL : mode).waves;

    // 5-6: breadcrumb, token snapshot, token kinds.
    if (services)
        if (Console* console = services->find<Console>())
            console->breadcrumb("Level Started", {{"level", std::string(level_type_name(level))}});
    // The default must come before build_enemy_token_types, which only ever changes it to ADVANCED
    // and never back.
    main_token_type = TokenKind::BASIC;
    take_starting_token_snapshot();
    build_enemy_token_types();

    // The level's generators: one seed replays the same fight and the same looks.
    get_rng().seed(seed);
    CombatSound::cosmetic_rng().seed(seed);

    // 7-10: the map layer, the active level, the map's entities.
    tiles_ = engine::Handle<Tiles>(find_first_tiles(*this));
    // 8: the portrait layout (the rest of the set-up does not wait for it).
    if (is_portrait_layout()) apply_portrait_layout();
    // Set before the entities are generated, so code that runs while they are made can already
    // find this level.
    active_level_handle() = engine::Handle<Level>(this);
    if (Tiles* tiles = tiles_.get()) {
        // The makers turn the layer's plans into real nodes and pass ownership back to it. They
        // capture nothing, so they stay valid for as long as the layer keeps them, but they must
        // be assigned before generate_entities is called.
        tiles->entity_makers.core = [](const Tiles::CorePlan& plan) -> std::unique_ptr<engine::Node2D> {
            auto made = std::make_unique<Core>();
            made->set_position(plan.position);
            made->preview = plan.preview;
            return made;
        };
        tiles->entity_makers.build_point = [](const Tiles::BuildPointPlan& plan) -> std::unique_ptr<engine::Node2D> {
            auto made = std::make_unique<BuildPoint>();
            made->set_position(plan.position);
            made->coords = plan.coords;
            made->unlocked = plan.unlocked;
            made->build_point_type = plan.build_point_type == Tiles::BuildPointType::UNLOCKABLE
                                         ? BuildPoint::BuildPointType::UNLOCKABLE
                                         : BuildPoint::BuildPointType::NORMAL;
            made->set_enchant(plan.enchant);
            made->preview = plan.preview;
            return made;
        };
        // Points without generated paths are not registered and so take up no index. With points
        // A, B and C where B has no path, A is registered first and C second, and a wave that
        // names index 1 means C.
        Tiles::Entities made = tiles->generate_entities(mode);
        // In the layer's order of cells: that order is the spawn point index of the waves.
        if (SpawnManager* sm = spawn_manager_.get())
            for (const engine::Handle<SpawnPoint>& sp : made.spawn_points)
                if (SpawnPoint* point = sp.get(); point && point->has_generated_paths()) sm->register_spawn_point(*point);
    } else {
        engine::log_warning("Level " + std::string(level_type_name(level)) + ": no map layer; nothing will spawn");
    }

    // 11: ready.
    engine::Handle<Level> self(this);
    // Listeners may free the level, so the handle is tested after each emit before any member is
    // touched. They also run early: the action list is cleared right afterwards, and the endless
    // generator, the challenges and the connections do not exist yet.
    static_signals.ready.emit(get_instance_id());
    if (!self) return;
    became_ready.emit();
    if (!self) return;

    // 15-18: action list, wave label, endless waves.
    action_list.clear();
    // Without a catalogue an endless run takes the other branch, where the empty wave list gives a
    // total of 0.
    if (Levels::is_any_endless_mode(mode) && levels) {
        EndlessSpawnSite site;
        site.regular_spawn_point_indices = get_regular_spawn_points();
        engine::Handle<SpawnManager> sm = spawn_manager_;
        // The generator keeps this function and calls it later, so it holds a handle and not a
        // pointer. Once the spawn manager is gone the answer is index 0.
        site.implicit_spawn_point_index = [sm](Enemies::Types type, std::int64_t n) {
            SpawnManager* m = sm.get();
            return m ? m->get_implicit_spawn_point_index(type, n) : 0;
        };
        endless_wave_generator = std::make_unique<WaveGenerator>(*levels, level, mode, site);
        start_wave_button.set_total_waves(StartWaveButtonState::ENDLESS_TOTAL_WAVES);
    } else {
        start_wave_button.set_total_waves(int(waves.size()));
    }

    // 21: the challenges of normal runs.
    if (mode == Mode::NORMAL) {
        set_up_level_challenge();
        set_up_time_challenge();
    }
    // 22: on a save's very first play the first tower opens the start.
    if (levels && levels->progress().first_play) start_wave_button.disable();
    // 25: auto start is off until the player turns it on.
    auto_start_wave_toggle_pressed = false;
    // The count is class-wide, so without this reset tokens collected in an earlier level would
    // still be in it.
    BankTower::reset_tokens_collected();
    boss_health_bar.enabled = !row.hide_boss_health_bar;
    connect_signals();
    connect_bookkeeping();
    set_up_finished.emit();
}

// Spent is the total minus what is still in hand: a total of 50 with 20 left gives 30. Without a
// token service all five names are still listed, each with 0. The two lists order time and
// advanced differently, so entries should be matched by name and not by position.
void Level::take_starting_token_snapshot() {
    starting_tokens = {};
    Services* s = Services::current();
    Tokens* tokens = s ? s->find<Tokens>() : nullptr;
    auto total = [tokens](TokenKind k) -> std::int64_t { return tokens ? tokens->get_token_total(k) : 0; };
    auto spent = [tokens](TokenKind k) -> std::int64_t {
        return tokens ? std::int64_t(tokens->get_token_total(k)) - tokens->get_token_value(k) : 0;
    };
    for (auto [name, kind] : {std::pair{"basic", TokenKind::BASIC}, {"star", TokenKind::STAR},
                              {"challenge", TokenKind::CHALLENGE}, {"time", TokenKind::TIME},
                              {"advanced", TokenKind::ADVANCED}})
        starting_tokens.total.emplace_back(name, total(kind));
    for (auto [name, kind] : {std::pair{"basic", TokenKind::BASIC}, {"star", TokenKind::STAR},
                              {"challenge", TokenKind::CHALLENGE}, {"advanced", TokenKind::ADVANCED},
                              {"time", TokenKind::TIME}})
        starting_tokens.spent.emplace_back(name, spent(kind));
}

// TOKEN_LIMIT uses the NORMAL block, as it does for the waves. A row without the chosen block
// gives an empty set, so every enemy drops BASIC. The flag for all enemies also makes ADVANCED the
// level's main token; listing single types leaves the main token as it is.
void Level::build_enemy_token_types() {
    enemy_token_types.clear();
    const Mode block = mode == Mode::TOKEN_LIMIT ? Mode::NORMAL : Levels::get_config_mode(mode);
    const LevelConfig& row = level_config();
    const ModeConfig::AdvancedTokenEnemies advanced =
        row.has_mode(block) ? row.mode.at(block).advanced_token_enemies : ModeConfig::AdvancedTokenEnemies{};
    if (advanced.all) main_token_type = TokenKind::ADVANCED;
    for (int i = 0; i < Enemies::TYPE_COUNT; ++i) {
        const auto type = static_cast<Enemies::Types>(i);
        enemy_token_types[type] = advanced.all || advanced.contains(type) ? TokenKind::ADVANCED : TokenKind::BASIC;
    }
}

// Needs the bought upgrade and a record that yields a challenge; otherwise the level_challenge
// handle stays as it was and nothing is added to the tree.
void Level::set_up_level_challenge() {
    if (!upgrade_values().is_bought(UpgradeId::LEVEL_CHALLENGE_UNLOCK)) return;
    std::unique_ptr<LevelChallenge> made = LevelChallenge::create_from_record(level_config());
    if (!made) return;
    // Read before the move below, after which `made` is null; from there on the pointer that
    // add_child returns is used.
    const LevelChallenge::ChallengeType type = made->get_challenge_type();
    auto* challenge = static_cast<LevelChallenge*>(add_child(std::move(made)));
    challenge->setup(get_instance_id(), type);
    Levels* levels = find_levels();
    if (levels && levels->progress().has_completed_level_challenge(level)) challenge->set_already_completed();
    level_challenge = engine::Handle<LevelChallenge>(challenge);
}

void Level::set_up_time_challenge() {
    // Both the bought upgrade and a duration in the level's row are needed for a time challenge.
    if (!upgrade_values().is_bought(UpgradeId::TIME_CHALLENGE_UNLOCK)) return;
    if (!level_config().time_challenge_duration) return;
    auto* challenge = make_child<TimeChallenge>();
    challenge->setup(get_instance_id(), level_config());
    Levels* levels = find_levels();
    if (levels && levels->progress().has_completed_time_challenge(level)) challenge->set_already_completed();
    time_challenge = engine::Handle<TimeChallenge>(challenge);
}

namespace {

// The diminished poison stacks of a poisoning's target after it (what the poison challenge counts).
double poison_stacks_after(const StatusEntity& status) {
    // A missing holder, component or poison effect leads to the last line, which works from the
    // status record alone. That line cuts the value towards zero, so 2.9 counts as 2 stacks before
    // they are diminished.
    StatusHolder* holder = Status::get_status_holder(status.target.get());
    StatusComponent* component = holder ? holder->get_status_component() : nullptr;
    if (component)
        if (auto* poison = engine::object_cast<PoisonStatus>(component->get_status_effect(status.status_type)))
            return poison->get_diminished_stacks();
    // The first poisoning: its effect takes the record's stacks when it starts.
    return PoisonStatus::diminished(static_cast<int>(std::trunc(status.effect_value)));
}

} // namespace

// A hit takes two routes from here. The health signal goes to on_receive_damage, which feeds the
// meter and reports the hit to the challenges; the meter's own signal is relayed separately, with
// the running total of that kind of damage.
void Level::connect_signals() {
    // 26: every applied hit reaches the level's meter and the challenges.
    HealthComponent::static_signals.receive_damage.connect(
        [this](const std::shared_ptr<DamageEntity>& hit) { on_receive_damage(hit); }, this);
    if (DamageComponent* meter = global_damage_component_.get()) {
        engine::Handle<DamageComponent> m = global_damage_component_;
        meter->damage_reported.connect(
            [m](DamageComponent::DamageReportType type, const std::shared_ptr<DamageEntity>&) {
                if (DamageComponent* meter = m.get())
                    ChallengeEvents::static_signals.damage_reported.emit(meter_report_of(*meter, type));
            },
            this);
    }
    // Poisonings reach the challenges with the target's poison as it stands after them.
    StatusComponent::static_signals.status_applied.connect(
        [](const std::shared_ptr<StatusEntity>& status) {
            if (!status || status->status_type != Status::Type::ENEMY_POISONED) return;
            ChallengeEvents::static_signals.poison_applied.emit(poison_stacks_after(*status));
        },
        this);
    // The wallet reports to the challenges itself; the level relays its reports to its own listeners.
    if (GemStash* stash = gem_stash_.get())
        stash->gems_changed.connect([this](const std::int64_t& gems) { gems_changed.emit(gems); }, this);

    // What the challenges ask while this level runs.
    engine::Handle<Level> self(this);
    // There is one shared set of queries, and the latest level to set up replaces it. An empty
    // answer means there is no core to ask, which differs from a core that has taken 0 damage.
    ChallengeEvents::queries.core_damage_taken_total = [self]() -> std::optional<double> {
        Level* l = self.get();
        Core* c = l ? l->core.get() : nullptr;
        if (!c) return std::nullopt;
        return c->get_health_component()->get_damage_taken_total();
    };
    ChallengeEvents::queries.spent_tokens = [](TokenKind kind) -> std::int64_t {
        Services* s = Services::current();
        Tokens* tokens = s ? s->find<Tokens>() : nullptr;
        return tokens ? tokens->get_spent_tokens(kind) : 0;
    };
    // Runs from the destructor, which can come late because destroy only queues the deletion. If
    // level B is already active when level A is deleted, A sees B here and leaves B's queries in
    // place.
    disconnects_.push_back([self] {
        // Only the level that set the queries takes them away again.
        if (!Level::get_active_level() || Level::get_active_level() == self.get()) ChallengeEvents::queries = {};
    });

    // 30: the spawn manager's reports.
    if (SpawnManager* sm = spawn_manager_.get()) {
        sm->wave_completed.connect([this](int w) { on_wave_completed(w); }, this);
        sm->wave_progress.connect([this](int w, double p) { on_wave_progress(w, p); }, this);
        sm->wave_started.connect([this](int w) { on_spawn_wave_started(w); }, this);
        sm->spawn_available.connect([this] { start_wave_button.on_spawn_available(); }, this);
    }
    if (Services* s = Services::current())
        if (auto* modal = s->find<ModalService>())
            modal->opened_or_closed.connect(
                [this](ModalService::ModalType type, bool opened) { _on_modal_opened_or_closed(int(type), opened); },
                this);
}

// The meter takes the hit first, then the overkill chain runs, and the challenges hear of the hit
// last.
void Level::on_receive_damage(const std::shared_ptr<DamageEntity>& hit) {
    if (!hit) return;
    if (DamageComponent* meter = global_damage_component_.get()) meter->apply_damage(hit);
    if (OverkillChain::is_enabled()) {
        // Overkill damage can set off events that free the level, so the handle is tested before
        // the function goes on.
        engine::Handle<Level> self(this);
        // The random source draws from the level's seeded generator, so the chain's rolls repeat
        // with the seed. It captures `this` and is meant for the length of this call only.
        OverkillChain::apply_overkill_damage(world(), *this, hit, overkill_retarget_chance,
                                             [this] { return double(get_rng().randf()); });
        if (!self) return;
    }
    ChallengeEvents::static_signals.hit_applied.emit(challenge_hit_of(*hit));
}

void Level::destroy() {
    // The time scale belongs to the tree and outlives the level, so a changed speed would carry
    // over to whatever runs next.
    if (engine::SceneTree* tree = get_tree()) tree->set_time_scale(1.0);
    // queue_free deletes later, so the handle is cleared now; otherwise get_active_level would
    // still return a level that is on its way out.
    if (active_level_handle().refers_to(this)) active_level_handle().reset();
    queue_free();
}

// --- queries ------------------------------------------------------------------------------------

SpawnManager* Level::get_spawn_manager() const { return spawn_manager_.get(); }

std::vector<Enemy*> Level::get_alive_enemies_sorted_by_spawn_index() const {
    if (const SpawnManager* spawns = spawn_manager_.get()) return spawns->get_alive_enemies_sorted_by_spawn_index();
    return LevelInterface::get_alive_enemies_sorted_by_spawn_index();
}
Tiles* Level::get_tiles() const { return tiles_.get(); }
DamageComponent* Level::get_global_damage_component() { return global_damage_component_.get(); }

// Freed points are left out, so a position in this list is not a spawn point index. If the middle
// one of three is gone, the point with index 2 sits at position 1; get_global_spawn_point_index
// gives the real index.
std::vector<engine::Node*> Level::get_spawn_points() const {
    std::vector<engine::Node*> out;
    if (SpawnManager* sm = spawn_manager_.get())
        for (const auto& h : sm->spawn_points)
            if (SpawnPoint* p = h.get()) out.push_back(p);
    return out;
}

// Returns indices into the full list of registered points, not a renumbered list: with three
// points of which the second is for leapers, the result is 0 and 2.
std::vector<int> Level::get_regular_spawn_points() const {
    std::vector<int> out;
    if (SpawnManager* sm = spawn_manager_.get())
        for (size_t i = 0; i < sm->spawn_points.size(); ++i)
            if (SpawnPoint* p = sm->spawn_points[i].get(); p && !p->is_leaper_spawn_point) out.push_back(int(i));
    return out;
}

int Level::get_global_spawn_point_index(const engine::Node* spawn_point) const {
    // Null and a point that was never registered both give -1, so callers must test before using
    // the result as an index.
    if (!spawn_point) return -1;
    if (SpawnManager* sm = spawn_manager_.get())
        for (size_t i = 0; i < sm->spawn_points.size(); ++i)
            if (sm->spawn_points[i].refers_to(spawn_point)) return int(i);
    return -1;
}

bool Level::is_artifact_level() const {
    Levels* levels = find_levels();
    return levels && levels->is_artifact_level(level);
}

bool Level::is_any_endless_mode() const { return Levels::is_any_endless_mode(mode); }

TokenKind Level::get_enemy_token_type(Enemies::Types enemy_type) const {
    auto it = enemy_token_types.find(enemy_type);
    // A type that is not in the table, as is the case for all of them before set_up has run,
    // counts as BASIC.
    return it == enemy_token_types.end() ? TokenKind::BASIC : it->second;
}

double Level::get_base_health_multiplier(int wave_index) const {
    Levels* levels = find_levels();
    if (!levels) return 1.0;
    const WaveGenerator* generator = endless_wave_generator.get();
    Levels::EndlessHealthModifier modifier;
    // The modifier stays empty when there is no endless generator. It captures a plain pointer,
    // which holds for this call because the level owns the generator.
    if (generator) modifier = [generator](int w) { return generator->get_health_modifier(w); };
    return levels->get_base_health_multiplier(level, wave_index, mode, modifier);
}

double Level::get_boss_health_multiplier(int wave_index) const {
    return endless_wave_generator ? endless_wave_generator->get_boss_health_multiplier(wave_index) : 1.0;
}

// --- the gem wallet ----------------------------------------------------------------------------

GemStash* Level::get_gem_stash() const { return gem_stash_.get(); }

std::int64_t Level::get_current_gems() const {
    GemStash* stash = gem_stash_.get();
    return stash ? stash->get_value() : 0;
}

bool Level::spend_gems(std::int64_t amount) {
    GemStash* stash = gem_stash_.get();
    // A negative amount is refused before it reaches the wallet, while 0 is passed on. False can
    // also mean that there is no wallet.
    return stash && amount >= 0 && stash->spend_gems(amount);
}

void Level::gain_gems(std::int64_t amount) {
    if (GemStash* stash = gem_stash_.get(); stash && amount > 0) stash->gain_gems(amount);
}

void Level::drop_gems(int count, engine::Vec2 position) {
    if (count > 0) Gem::drop_gems(world(), count, position);
}

void Level::collect_gems(std::int64_t count, engine::Vec2 position) {
    if (count > 0) Gem::drop_gems(world(), double(count), position, true);
}

void Level::earn_interest() {
    if (GemStash* stash = gem_stash_.get()) stash->earn_interest();
}

// --- bookkeeping ------------------------------------------------------------------------------

void Level::register_action(const PlayerAction& action) { action_list.push_back(action); }

// Here ready means being the active level: true from the middle of set_up, before the ready
// signal, and false once the level has left the tree or destroy was called.
bool Level::is_level_ready() const { return get_active_level() == this; }

int Level::get_built_tower_count(TowerType type) const {
    // The list holds ids and not pointers, so a tower that was freed without remove_tower is
    // simply not found and not counted.
    return int(std::count_if(built_towers.begin(), built_towers.end(), [type](engine::ObjectId id) {
        const auto* tower = engine::object_cast<Tower>(engine::object_from_id(id));
        return tower && tower->type == type;
    }));
}

bool Level::is_any_wave_in_progress() const {
    SpawnManager* sm = spawn_manager_.get();
    return sm && sm->is_any_wave_in_progress();
}

void Level::set_core(Core& new_core) {
    // The handler below follows its own handle and not this field, so it reports the total of the
    // core that was hit, even if set_core is called again with another one.
    core = engine::Handle<Core>(&new_core);
    // The core damage challenge follows the core's hits and its damage-taken total.
    engine::Handle<Core> followed = core;
    new_core.get_health_component()->receive_damage.connect(
        [followed](const std::shared_ptr<DamageEntity>&) {
            if (Core* c = followed.get())
                ChallengeEvents::static_signals.core_damage_received.emit(
                    c->get_health_component()->get_damage_taken_total());
        },
        this);
}

void Level::register_built_tower(engine::Node& tower) {
    // Added before auto_upgrade_towers runs, so the new tower is already in the list at that
    // point.
    built_towers.push_back(tower.get_instance_id());
    auto_upgrade_towers();
    Levels* levels = find_levels();
    // The counterpart of the disable in set_up. It runs for each tower built while first_play is
    // set, not just for the first.
    if (levels && levels->progress().first_play) start_wave_button.enable();
}

void Level::remove_tower(engine::Node& tower) {
    std::erase(built_towers, tower.get_instance_id());
}

void Level::register_build_point(engine::Node& build_point) { build_points.push_back(build_point.get_instance_id()); }

void Level::charge_towers(double seconds) {
    // The loop runs over a copy because charging a tower may lead to one being built or removed,
    // and changing the vector during the loop would invalidate its iterators. A tower freed
    // meanwhile is no longer found by its id and is skipped.
    const std::vector<engine::ObjectId> towers = built_towers;
    for (engine::ObjectId id : towers)
        if (auto* tower = engine::mixin_cast<TowerInterface>(engine::object_from_id(id))) tower->charge(seconds, false);
}

void Level::change_quick_menu_active(bool active) {
    const bool can_show =
        upgrade_values().is_bought(UpgradeId::TOWER_UPGRADE_UNLOCK) && !tower_or_build_menu_active;
    // Only opening has conditions; closing always goes through, so the menu cannot get stuck open.
    // The signal is sent even when the value does not change.
    if (active && !can_show) return;
    quick_menu_active = active;
    static_signals.quick_menu_changed.emit(active);
}

// --- what combat calls ----------------------------------------------------------------------------

void Level::core_enter_with_enemy(Enemy& enemy) {
    if (Core* c = core.get()) {
        c->enter_with_enemy(enemy);
        return;
    }
    // No core on the map: the enemy still leaves, or it would stand at the path's end for ever.
    engine::log_warning("Level: an enemy reached a level without a core");
    // Marked dead first, so that whatever the next two calls set off already sees it as dead.
    enemy.is_dead = true;
    enemy.register_defeat(false);
    enemy.destroy();
}

double Level::get_core_bonus_damage_multiplier() const {
    Core* c = core.get();
    return c ? c->get_bonus_damage_multiplier() : 1.0;
}

void Level::boss_health_bar_appear(Enemy& boss) {
    // The first boss keeps the bar: another one that appears while it is active is ignored.
    if (!boss_health_bar.enabled || boss_health_bar.active || boss.hide_boss_health_bar) return;
    boss_health_bar.active = true;
    boss_health_bar.boss = engine::Handle<Enemy>(&boss);
    boss_health_bar.boss_type = boss.type;
    boss_health_bar.boss_token_drops = boss.token_drops;
    // Listeners are told once on either path, since set_boss_health_component emits the signal
    // itself. The boss fields are filled before that, so listeners read a complete state.
    if (boss.health_component) set_boss_health_component(*boss.health_component);
    else boss_health_bar_changed.emit();
}

void Level::set_boss_health_component(HealthComponent& pool) {
    boss_health_bar.health_component = engine::Handle<HealthComponent>(&pool);
    // Read right away, because health_changed reports only later changes and the bar would
    // otherwise start with an old ratio.
    boss_health_bar.health_ratio = pool.get_health_ratio();
    engine::Handle<HealthComponent> followed(&pool);
    pool.health_changed.connect(
        [this, followed](double, double) {
            // Earlier pools stay connected when the bar moves to a new one. After a switch from
            // pool A to pool B, a change in A fails this test, so the ratio shown remains that of
            // B.
            if (!boss_health_bar.health_component.refers_to(followed.get())) return;
            if (HealthComponent* h = followed.get()) boss_health_bar.health_ratio = h->get_health_ratio();
        },
        this);
    boss_health_bar_changed.emit();
}

void Level::register_spawned_enemy(Enemy& enemy) {
    if (SpawnManager* sm = spawn_manager_.get()) sm->register_spawned_enemy(enemy);
}

bool Level::is_spawn_queue_empty() const {
    SpawnManager* sm = spawn_manager_.get();
    // No spawn manager counts as an empty queue, so nobody waits for enemies that cannot come.
    return !sm || sm->spawn_queue.empty();
}

// The pointers are plain and do not keep enemies alive, so the list is for immediate use and
// should be fetched again later.
std::vector<Enemy*> Level::get_active_enemies() const {
    SpawnManager* sm = spawn_manager_.get();
    return sm ? sm->get_active_enemies() : std::vector<Enemy*>{};
}
