// Who owns a connection, and what happens when either end dies first:
// scoped connections, connections kept by an object, class-wide signals
// with short-lived listeners, and signal waits bound to their task's owner.

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/scoped_connection.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

using namespace engine;

namespace {

struct Listener : Object {
    std::vector<int> seen;
    void on_value(int v) { seen.push_back(v); }
};

struct Emitter : Object {
    Signal<int> changed;
};

// A class with a class-wide signal, as the game's kinds carry them.
struct Announcer {
    struct StaticSignals {
        Signal<int> spoke;
    };
    static inline StaticSignals static_signals;
};

struct Sleeper : Object {
    int woke = 0;
    Task<> nap(Signal<int>& bell) {
        woke += co_await bell;
    }
};

static_assert(!std::is_copy_constructible_v<ScopedConnection> && !std::is_copy_assignable_v<ScopedConnection>);
static_assert(std::is_nothrow_move_constructible_v<ScopedConnection>);

} // namespace

TEST(ScopedConnection, DisconnectsWhenDroppedOrAssignedOverAndMovesItsSlot) {
    Signal<> sig;
    int runs = 0;
    {
        ScopedConnection a = sig.connect_scoped([&] { ++runs; });
        ScopedConnection b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        a.disconnect();  // moved-from: nothing to do
        sig.emit();
        EXPECT_EQ(runs, 1);

        b = sig.connect_scoped([&] { runs += 10; });  // the first slot goes
        sig.emit();
        EXPECT_EQ(runs, 11);
        EXPECT_EQ(sig.stored_slot_count(), 1u);
    }
    EXPECT_EQ(sig.stored_slot_count(), 0u);

    Connection kept;
    {
        ScopedConnection c = sig.connect_scoped([&] { ++runs; });
        kept = c.release();
        EXPECT_FALSE(c);
    }
    EXPECT_TRUE(sig.is_connected(kept));
}

TEST(ScopedConnection, GoesQuietWhenTheSignalsObjectDiesFirst) {
    auto emitter = std::make_unique<Emitter>();
    Listener listener;
    ScopedConnection plain = emitter->changed.connect_scoped([](int) {});
    ScopedConnection bound =
        emitter->changed.connect_scoped([&listener](int v) { listener.on_value(v); }, &listener);
    emitter->changed.emit(3);
    EXPECT_EQ(listener.connection_count(), 1u);

    emitter.reset();
    EXPECT_FALSE(plain);
    EXPECT_FALSE(bound);
    EXPECT_EQ(listener.connection_count(), 0u);  // the signal's end told the listener
    plain.disconnect();
    ScopedConnection moved = std::move(bound);
    bound = ScopedConnection();
    EXPECT_EQ(listener.seen, std::vector<int>{3});
}

TEST(ObjectConnections, AnOwnedConnectionGoesWithWhicheverEndDiesFirst) {
    Signal<int> sig;
    int runs = 0;

    // The owner dies first: its slot goes with it.
    auto owner = std::make_unique<Listener>();
    owner->own_connection(sig.connect_scoped([&](int) { ++runs; }));
    sig.emit(1);
    EXPECT_EQ(runs, 1);
    owner.reset();
    EXPECT_EQ(sig.stored_slot_count(), 0u);

    // A connection aimed at another object: freeing the owner unhooks the target too.
    auto target = std::make_unique<Listener>();
    owner = std::make_unique<Listener>();
    owner->own_connection(sig.connect_scoped([&](int) { ++runs; }, target.get()));
    EXPECT_EQ(target->connection_count(), 1u);
    owner.reset();
    EXPECT_EQ(sig.stored_slot_count(), 0u);
    EXPECT_EQ(target->connection_count(), 0u);

    // The signal dies first: the owner's note of it goes.
    Listener keeper;
    {
        Signal<> brief;
        keeper.own_connection(brief.connect_scoped([] {}));
        EXPECT_EQ(keeper.connection_count(), 1u);
    }
    EXPECT_EQ(keeper.connection_count(), 0u);

    // A connection already gone has nothing to own.
    ScopedConnection gone = sig.connect_scoped([](int) {});
    sig.disconnect(gone.connection());
    keeper.own_connection(std::move(gone));
    EXPECT_EQ(keeper.connection_count(), 0u);
}

TEST(Signal, AFreedListenersSlotGoesAtOnceNotAtTheNextEmission) {
    Signal<int> sig;
    auto token = std::make_shared<int>(0);
    auto listener = std::make_unique<Listener>();
    sig.connect([token](int) {}, listener.get());
    sig.connect(listener.get(), &Listener::on_value);
    EXPECT_EQ(sig.stored_slot_count(), 2u);
    listener.reset();
    EXPECT_EQ(sig.stored_slot_count(), 0u);
    EXPECT_EQ(token.use_count(), 1);  // the callable and its captures are gone too

    // Freed by an earlier slot during an emission: skipped, gone when it ends.
    auto doomed = std::make_unique<Listener>();
    int later_runs = 0;
    sig.connect([&](int) { doomed.reset(); });
    sig.connect([token, &later_runs](int) { ++later_runs; }, doomed.get());
    sig.emit(1);
    EXPECT_EQ(later_runs, 0);
    EXPECT_EQ(sig.stored_slot_count(), 1u);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(Signal, ClassWideSignalKeepsNoSlotsOfFreedListeners) {
    Signal<int>& spoke = Announcer::static_signals.spoke;
    const size_t slots_before = spoke.stored_slot_count();
    spoke.signal_id();  // the class-wide signal itself takes an id once
    const size_t lists_before = SignalBase::registered_count();
    auto token = std::make_shared<int>(0);
    int heard = 0;
    for (int round = 0; round < 2000; ++round) {
        auto listener = std::make_unique<Listener>();
        spoke.connect(listener.get(), &Listener::on_value);
        spoke.connect([token, &heard](int) { ++heard; }, listener.get());
        listener->own_connection(spoke.connect_scoped([token](int) {}));
        if (round % 500 == 0) spoke.emit(round);
    }
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(spoke.stored_slot_count(), slots_before);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(SignalBase::registered_count(), lists_before);

    // The other way round: a long-lived listener of many short-lived signals
    // keeps no notes of them.
    Listener level;
    for (int round = 0; round < 2000; ++round) {
        Emitter enemy;
        enemy.changed.connect(&level, &Listener::on_value);
        level.own_connection(enemy.changed.connect_scoped([](int) {}));
    }
    EXPECT_EQ(level.connection_count(), 0u);
    EXPECT_EQ(SignalBase::registered_count(), lists_before);

    // Owned connections aimed at short-lived targets leave notes on the owner
    // that nothing clears at once; they are pruned before the list grows.
    for (int round = 0; round < 2000; ++round) {
        Listener target;
        level.own_connection(spoke.connect_scoped([](int) {}, &target));
    }
    EXPECT_LE(level.connection_count(), 32u);
    EXPECT_EQ(spoke.stored_slot_count(), slots_before);
}

TEST(SignalWait, AWaitEndsWithItsOwnerAtOnceAndNeverResumes) {
    Signal<int> bell;
    const size_t tasks_before = detail::TaskRegistry::live_count();
    auto sleeper = std::make_unique<Sleeper>();
    detach(sleeper->nap(bell));
    EXPECT_EQ(bell.stored_slot_count(), 1u);
    EXPECT_EQ(detail::TaskRegistry::live_count(), tasks_before + 1);

    sleeper.reset();
    EXPECT_EQ(bell.stored_slot_count(), 0u);
    EXPECT_EQ(detail::TaskRegistry::live_count(), tasks_before);
    bell.emit(1);  // nothing left to resume or touch

    // Cancelled while the owner lives: destroying the frame disconnects the wait.
    Sleeper kept;
    detach(kept.nap(bell));
    kept.cancel_tasks();
    EXPECT_EQ(bell.stored_slot_count(), 0u);
    EXPECT_EQ(kept.connection_count(), 0u);
    bell.emit(2);
    EXPECT_EQ(kept.woke, 0);

    // Woken: the one-shot slot is gone with the wait.
    detach(kept.nap(bell));
    bell.emit(5);
    bell.emit(7);
    EXPECT_EQ(kept.woke, 5);
    EXPECT_EQ(bell.stored_slot_count(), 0u);
    EXPECT_EQ(detail::TaskRegistry::live_count(), tasks_before);
}

TEST(SignalWait, ASignalFreedFirstLeavesTheTaskWaitingUntilItsOwnerGoes) {
    const size_t tasks_before = detail::TaskRegistry::live_count();
    auto sleeper = std::make_unique<Sleeper>();
    auto bell = std::make_unique<Signal<int>>();
    detach(sleeper->nap(*bell));
    EXPECT_EQ(sleeper->connection_count(), 1u);

    bell.reset();
    EXPECT_EQ(sleeper->connection_count(), 0u);
    EXPECT_EQ(detail::TaskRegistry::live_count(), tasks_before + 1);
    EXPECT_EQ(sleeper->woke, 0);

    sleeper.reset();  // the frame's connection finds its signal gone
    EXPECT_EQ(detail::TaskRegistry::live_count(), tasks_before);
}
