// The game's own services: a level's end saves through the save system.
#include <gtest/gtest.h>

#include "engine/io/config_text.h"
#include "entities/combat_kinds.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "levels/levels.h"
#include "utilities/save_game_service.h"
#include "utilities/save_system/save_system.h"

// Plays a headless level to a loss in a test world and then reads the save file from disk, so the
// whole path from level end to stored progress is covered. The combat kinds are registered before
// the world is made, and the slot has to be new at the start for a defeat count of 1 to hold.
TEST(LevelSaves, ALostRunIsWrittenIntoTheCurrentSlot) {
    register_combat_kinds();
    TestWorld world;
    SaveSystem& save = world.services->get<SaveSystem>();
    ASSERT_TRUE(save.is_new_save_file());
    HeadlessLevelRun::Options options;
    options.level = LevelType::LEVEL_1;
    HeadlessLevelRun::Result result = HeadlessLevelRun::run(*world.tree, options);
    ASSERT_TRUE(result.finished);
    ASSERT_FALSE(result.won);

    std::optional<engine::ConfigText> file = engine::ConfigText::read_user_file(save.save_file_path());
    ASSERT_TRUE(file) << save.save_file_path();
    EXPECT_EQ(file->get_int("progress", "number_of_defeats"), 1);
    // The fallback is true, so a missing key fails the check just as a wrong value does.
    EXPECT_FALSE(file->get_bool("progress", "first_play", true));
    EXPECT_TRUE(save.has_valid_save_file());
    EXPECT_FALSE(save.is_new_save_file());
}
