// A save killed at a random moment, again and again: the slot always holds a
// whole save, never older than the one before the kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "save_fixture.h"

using save_test::SaveFolder;
using save_test::SaveWorld;
using T = Tokens::Types;

// Parent and child meet only in the file: the child gains and saves without pause, and the parent
// reads the result with its own store once the child is dead.
TEST(SaveSystemKill, AKillDuringASaveKeepsTheLastGoodSaveEveryTime) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    ASSERT_TRUE(w.save->save_game());
    const std::string path = w.save->save_file_path();
    SaveFileStore store(SaveSystem::SAVE_VERSION);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> wait_us(200, 20000);

    std::int64_t last_total = 1;
    int rounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // At least 12 rounds run however slow the machine is; after that the three seconds or the 60th
    // round end the loop.
    while (rounds < 12 || (rounds < 60 && std::chrono::steady_clock::now() < deadline)) {
        // The child carries on from what the file holds now.
        w.save->set_save_slot(0);
        ASSERT_TRUE(w.save->load_game());
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child cannot run on into the parent's checks or take
            // down the shared folder.
            for (;;) {
                w.tokens->gain_tokens(T::BASIC, 1, true, true);
                w.save->save_game();
            }
        }
        ::usleep(static_cast<useconds_t>(wait_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first means that no write of its own is still under way when the file
        // is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveFileStore::Read read = store.read(path);
        ASSERT_EQ(read.state, SaveFileStore::State::VALID) << "round " << rounds;
        EXPECT_FALSE(read.from_backup) << "round " << rounds << ": " << read.problem;
        std::int64_t total = read.config.get_int("token_totals", "BASIC");
        // Equal totals are allowed, since the kill can land before the child's first save is
        // finished.
        EXPECT_GE(total, last_total) << "round " << rounds;
        EXPECT_NE(store.read(SaveFileStore::backup_path(path)).state, SaveFileStore::State::REFUSED);
        last_total = total;
        ++rounds;
    }
    EXPECT_GT(last_total, 1) << "the children did save";
}
