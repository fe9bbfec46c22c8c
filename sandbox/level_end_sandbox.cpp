/*
 * Builds a fixed set of rewards and hands it to the modal service as the properties of a level end
 * dialog. All the work happens once in _ready; without a modal service the scene logs a warning
 * and stays empty.
 */
#include "sandbox/level_end_sandbox.h"

#include "engine/core/log.h"
#include "ui/project_colors.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(LevelEndSandbox)

LevelEndSandbox::LevelEndSandbox() : engine::Node("LevelEndSandbox") {}

LevelRewards LevelEndSandbox::sample_rewards() {
    using T = Tokens::Types;
    LevelRewards r;
    RewardItem enemies;
    enemies.title = "ENEMIES_DEFEATED";
    enemies.title_data["enemy_type"] = "Enemy";
    enemies.input_text = "10";
    enemies.input_icon = "enemies/grunt.png";
    enemies.input_modulate = ProjectColors::ENEMY_GRUNT;
    enemies.token_count = 50;
    enemies.token_type = T::BASIC;
    // Nine copies of one row make the list long enough to show how repeated rows stack.
    for (int i = 0; i < 9; ++i) r.reward_items.push_back(enemies);
    RewardItem challenge;
    challenge.title = "LEVEL_CHALLENGE_COMPLETED";
    challenge.token_count = 50;
    challenge.token_type = T::ADVANCED;
    r.reward_items.push_back(challenge);
    // These rows set no icon, input text or title data, so those fields keep their RewardItem
    // defaults.
    for (T kind : {T::STAR, T::TIME, T::CHALLENGE}) {
        RewardItem one;
        one.title = "ENEMIES_DEFEATED";
        one.token_count = 1;
        one.token_type = kind;
        r.reward_items.push_back(one);
    }
    // Totals are set by hand, not summed from the rows, so editing a row leaves them unchanged.
    r.set_total(T::BASIC, 15);
    r.set_total(T::ADVANCED, 500);
    r.set_total(T::STAR, 1);
    r.set_total(T::TIME, 1);
    r.set_total(T::CHALLENGE, 1);
    return r;
}

void LevelEndSandbox::_ready() {
    Services* s = Services::current();
    ModalService* modal = s ? s->find<ModalService>() : nullptr;
    if (!modal) {
        engine::log_warning("Level end sandbox: no dialog layer to open the level end dialog in");
        return;
    }
    engine::VariantMap props;
    props.set("did_win", true);
    props.set("rewards", sample_rewards().to_variant());
    modal->open(ModalService::ModalType::LEVEL_END, props);
}
