// Hook lists: order, cancelling, changes while a run is under way, owners
// freed, and a hook that frees the list's holder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

using Trail = std::vector<int>;
using Hooks = HookList<Trail&>;

struct Owner : Object {};

struct Holder : Object {
    Hooks hooks;
};

/// A hook that appends `n` and answers `go_on`.
Hooks::Callback mark(int n, bool go_on = true) {
    return [n, go_on](Trail& t) {
        t.push_back(n);
        return go_on;
    };
}

} // namespace

TEST(HookList, RunsInOrderAndACancellingHookStopsOnlyCancellableRuns) {
    Hooks hooks;
    hooks.add(nullptr, mark(1));
    const Hooks::Id two = hooks.add(nullptr, mark(2, false));
    hooks.add(nullptr, mark(3));

    Trail t;
    EXPECT_EQ(hooks.run(t, true), Hooks::RunResult::CANCELLED);
    EXPECT_EQ(t, (Trail{1, 2}));
    t.clear();
    EXPECT_EQ(hooks.run(t, false), Hooks::RunResult::DONE);
    EXPECT_EQ(t, (Trail{1, 2, 3}));

    hooks.remove(two);
    hooks.remove(two);  // twice: nothing more happens
    t.clear();
    EXPECT_EQ(hooks.run(t, true), Hooks::RunResult::DONE);
    EXPECT_EQ(t, (Trail{1, 3}));
    EXPECT_EQ(hooks.count(), 2);
    EXPECT_EQ(hooks.stored_slot_count(), 2u);
}

TEST(HookList, ChangesDuringARunFollowTheSignalsRules) {
    Hooks hooks;
    Hooks::Id self = 0, later = 0;
    bool added = false;
    hooks.add(nullptr, mark(1));
    self = hooks.add(nullptr, [&](Trail& t) {
        t.push_back(2);
        hooks.remove(self);   // removing itself mid-call
        hooks.remove(later);  // a later hook does not run in this run
        if (!added) {
            added = true;
            hooks.add(nullptr, mark(9));  // first runs on the next run
        }
        return true;
    });
    later = hooks.add(nullptr, mark(3));
    hooks.add(nullptr, mark(4));

    Trail t;
    EXPECT_EQ(hooks.run(t, true), Hooks::RunResult::DONE);
    EXPECT_EQ(t, (Trail{1, 2, 4}));
    EXPECT_EQ(hooks.count(), 3);
    t.clear();
    hooks.run(t, true);
    EXPECT_EQ(t, (Trail{1, 4, 9}));
    EXPECT_EQ(hooks.stored_slot_count(), 3u);
}

TEST(HookList, AFreedOwnersHookGoesAtOnceAndTheNextRunSaysSo) {
    Hooks hooks("hook owner freed");
    auto owner = std::make_unique<Owner>();
    hooks.add(owner.get(), mark(1));
    hooks.add(nullptr, mark(2));
    owner.reset();
    EXPECT_EQ(hooks.count(), 1);
    EXPECT_EQ(hooks.stored_slot_count(), 1u);

    LogCapture log;
    Trail t;
    hooks.run(t, true);
    EXPECT_EQ(t, Trail{2});
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.contains("hook owner freed"));
    hooks.run(t, true);
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);  // said once

    // Without a message, an owner's end is quiet; an owner already gone gets no hook.
    Hooks quiet;
    auto brief = std::make_unique<Owner>();
    quiet.add(brief.get(), mark(1));
    brief.reset();
    quiet.run(t, true);
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);

    // The owner outlived by the list: its note of the hook goes with the list.
    Owner lasting;
    { Hooks local; local.add(&lasting, mark(1)); EXPECT_EQ(lasting.connection_count(), 1u); }
    EXPECT_EQ(lasting.connection_count(), 0u);
}

TEST(HookList, AHookThatFreesTheHolderEndsTheRun) {
    auto holder = std::make_unique<Holder>();
    Trail t;
    holder->hooks.add(nullptr, mark(1));
    holder->hooks.add(nullptr, [&](Trail& trail) {
        trail.push_back(2);
        holder.reset();
        return true;
    });
    holder->hooks.add(nullptr, mark(3));
    EXPECT_EQ(holder->hooks.run(t, false), Hooks::RunResult::HOLDER_FREED);
    EXPECT_EQ(t, (Trail{1, 2}));
    EXPECT_FALSE(holder);
}
