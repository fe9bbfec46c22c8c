/*
 * Covers a set of small helpers that do not depend on one another: a change counter, signal
 * connection, parallel coroutines, generated signals, array searches and a per-step cache. The
 * tests that need time build their own SceneTree and step it by hand; the others work on plain
 * values and objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene_tree.h"
#include "utilities/array_utils.h"
#include "utilities/concurrently.h"
#include "utilities/nonce_state.h"
#include "utilities/signal_utils.h"
#include "utilities/static_signal.h"
#include "varrow_kit/varrow_cache.h"

TEST(NonceState, CountsChangesAndHonoursTheHold) {
    NonceState null_start;
    EXPECT_EQ(null_start.get_nonce(), 0);
    NonceState s(true);
    // Giving a start value counts as the first change, so the counter begins at 1 and not at 0.
    EXPECT_EQ(s.get_nonce(), 1);

    int kept = s.set_value(true);  // same value: counter unchanged
    EXPECT_EQ(kept, 1);
    // set_value returns the counter as it stands after the call, and set_safe writes if that
    // number is still current. Here 1 matches, the write goes through and the counter becomes 2.
    EXPECT_TRUE(s.set_safe(false, kept));
    EXPECT_EQ(s.get_nonce(), 2);

    kept = s.set_value(true);
    s.hold();
    EXPECT_EQ(s.set_value(false), kept);  // held: nothing changes
    EXPECT_TRUE(s.get_value().to_bool());
    // `kept` is 3 and still current, so this refusal comes from the hold alone.
    EXPECT_FALSE(s.set_safe(false, kept));
    EXPECT_EQ(s.set_value(false, true), kept + 1);  // overriding the hold writes
    s.release();
    // The overriding write moved the counter to 4, so the 3 in `kept` is out of date, and the
    // write fails although the hold is gone.
    EXPECT_FALSE(s.set_safe(true, kept));  // someone else changed it meanwhile
    EXPECT_FALSE(s.get_value().to_bool());
    auto with = s.get_with_nonce();
    EXPECT_EQ(with.nonce, s.get_nonce());
}

namespace {
struct Listener : engine::Object {
    int calls = 0;
    void on_ping() { ++calls; }
};
}  // namespace

TEST(SignalUtils, ConnectsOnceAndDisconnectsQuietly) {
    engine::Signal<> ping;
    Listener l;
    EXPECT_TRUE(SignalUtils::safe_connect(&ping, &l, &Listener::on_ping));
    EXPECT_FALSE(SignalUtils::safe_connect(&ping, &l, &Listener::on_ping));
    ping.emit();
    EXPECT_EQ(l.calls, 1);
    EXPECT_TRUE(SignalUtils::safe_disconnect(&ping, &l, &Listener::on_ping));
    EXPECT_FALSE(SignalUtils::safe_disconnect(&ping, &l, &Listener::on_ping));
    // A typed null pointer, because the helper takes the signal's address; a null signal gives
    // false.
    engine::Signal<>* none = nullptr;
    EXPECT_FALSE(SignalUtils::safe_connect(none, &l, &Listener::on_ping));
    ping.emit();
    EXPECT_EQ(l.calls, 1);
    SignalUtils::safe_connect(&ping, &l, &Listener::on_ping, engine::CONNECT_ONE_SHOT);
    ping.emit();
    ping.emit();
    // Two emits add a single call, since the one-shot connection is gone after the first.
    EXPECT_EQ(l.calls, 2);
}

TEST(Concurrently, FireAllWaitsForEveryFunction) {
    engine::SceneTree tree;
    std::vector<std::string> order;
    auto quick = [&]() -> engine::Task<engine::Variant> {
        order.push_back("quick");
        co_return engine::Variant(1);
    };
    auto slow = [&]() -> engine::Task<engine::Variant> {
        order.push_back("slow start");
        co_await engine::wait_seconds(0.5);
        order.push_back("slow end");
        co_return engine::Variant("late");
    };
    bool all_done = false;
    std::vector<std::shared_ptr<Concurrently>> runs;
    auto driver = [&]() -> engine::Task<> {
        // `funcs` is a local of the coroutine and lives on in its frame while the driver is
        // suspended. `slow` needs its captures again when it resumes.
        std::vector<Concurrently::Function> funcs{slow, quick};
        runs = co_await Concurrently::fire_all(funcs);
        all_done = true;
    };
    engine::Task<> d = driver();
    // Both started at once, in list order.
    EXPECT_EQ(order, (std::vector<std::string>{"slow start", "quick"}));
    EXPECT_FALSE(all_done);
    // Forty ticks are about 0.67 s, enough for the 0.5 s wait.
    tree.run_ticks(40);
    ASSERT_TRUE(all_done);
    ASSERT_EQ(runs.size(), 2u);
    // Results keep the order of the list: `slow` ends last but stays at index 0.
    EXPECT_EQ(runs[0]->result.to_string(), "late");
    EXPECT_EQ(runs[1]->result.to_int(), 1);

    // Functions that never wait: done at once.
    auto instant = [&]() -> engine::Task<std::vector<std::shared_ptr<Concurrently>>> {
        std::vector<Concurrently::Function> funcs{quick, quick};
        co_return co_await Concurrently::fire_all(funcs);
    };
    auto t = instant();
    EXPECT_TRUE(t.is_done());
    EXPECT_EQ(t.result().size(), 2u);
    EXPECT_TRUE(t.result()[1]->is_complete());
    // Runs while `order` and the lambdas are still in scope, because a task that was left over
    // would refer to them.
    engine::detail::TaskRegistry::destroy_all();
}

TEST(StaticSignal, MakesNumberedSignals) {
    // Names are compared relative to this number, which the next created signal takes; signals
    // made earlier in the process would shift a fixed one.
    int first = StaticSignal::static_signal_id();
    engine::Signal<>& a = StaticSignal::create();
    engine::Signal<>& b = StaticSignal::create();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(StaticSignal::name_of(a), "StaticSignal-" + std::to_string(first));
    EXPECT_EQ(StaticSignal::name_of(b), "StaticSignal-" + std::to_string(first + 1));
    int fired = 0;
    a.connect([&] { ++fired; });
    a.emit();
    EXPECT_EQ(fired, 1);
}

TEST(ArrayUtils, MaxAndMinByKey) {
    struct Case {
        std::vector<double> keys;
        std::optional<size_t> max_index, min_index;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // With ordinary keys the first of several equals wins: {3, 5, 5} gives index 1 for the
    // maximum. When no key beats the worst possible one, the last item is returned instead: two
    // -inf keys give 1 for the maximum but 0 for the minimum, and a list of NaN gives its last
    // index for both.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{3, 5, 5}, 1, 0},
        {{2, 1, 1}, 0, 1},
        {{-inf, -inf}, 1, 0},
        {{nan, nan, nan}, 2, 2},
        {{inf, inf}, 0, 1},
    };
    for (const Case& c : cases) {
        // Items are their own positions, so the returned item can be compared with an expected
        // index directly.
        std::vector<size_t> items;
        for (size_t i = 0; i < c.keys.size(); ++i) items.push_back(i);
        auto key = [&](size_t i) { return c.keys[i]; };
        EXPECT_EQ(ArrayUtils::max_by(items, key), c.max_index);
        EXPECT_EQ(ArrayUtils::min_by(items, key), c.min_index);
    }
}

TEST(ArrayUtils, IdsLeaveOutFreedObjects) {
    auto a = std::make_unique<engine::Object>();
    auto b = std::make_unique<engine::Object>();
    std::vector<engine::Handle<engine::Object>> list = {a.get(), b.get()};
    // The list keeps its handle to `b` after the object is gone, so the helper has to skip a dead
    // entry.
    b.reset();
    auto ids = ArrayUtils::get_RIDs(list);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], a->get_instance_id());
}

TEST(VarrowCache, ValuesLastOnePhysicsStep) {
    engine::SceneTree tree;
    VarrowCache cache(tree);
    EXPECT_EQ(cache.get_physics_frame_cached_value("k"), nullptr);
    cache.set_physics_frame_cached_value("k", false);
    // The optional tells a stored false from a missing value, so the test asks has_value and not
    // the value itself.
    ASSERT_TRUE(cache.get<bool>("k").has_value());  // false is a hit
    EXPECT_FALSE(*cache.get<bool>("k"));
    cache.set_physics_frame_cached_value("k", true);
    EXPECT_TRUE(*cache.get<bool>("k"));  // the later write wins
    tree.step_physics();
    EXPECT_FALSE(cache.get<bool>("k").has_value());
    int computed = 0;
    // Returns how often it has run, so a repeated number means the cached value was used.
    auto compute = [&] { return ++computed; };
    EXPECT_EQ(cache.get_or_compute<int>("n", compute), 1);
    EXPECT_EQ(cache.get_or_compute<int>("n", compute), 1);
    tree.step_physics();
    EXPECT_EQ(cache.get_or_compute<int>("n", compute), 2);
    cache.clear_physics_frame_cached_value("n");
    EXPECT_EQ(cache.get_or_compute<int>("n", compute), 3);
}
