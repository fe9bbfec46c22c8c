/*
 * Checks how signals deliver to their slots when connections, listeners or the signal itself
 * change, also in the middle of an emission. Each test connects slots that record their runs in
 * local variables, emits, and compares the record with listener_count() or is_connected(). The
 * last test covers Handle, which must read null once its object is freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

using namespace engine;

namespace {
struct Listener : Object {
    std::vector<int> seen;
    void on_value(int v) { seen.push_back(v); }
};
} // namespace

TEST(Signal, DeliversInConnectionOrder) {
    Signal<int> sig;
    std::vector<std::string> order;
    sig.connect([&](int v) { order.push_back("a" + std::to_string(v)); });
    sig.connect([&](int v) { order.push_back("b" + std::to_string(v)); });
    sig.emit(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Signal, DisconnectingALaterSlotDuringEmissionSkipsIt) {
    Signal<> sig;
    std::vector<int> ran;
    // Declared before the first slot, which captures it by reference; it gets its value from the
    // second connect, before the emission.
    Connection later;
    sig.connect([&] {
        ran.push_back(1);
        sig.disconnect(later);
    });
    later = sig.connect([&] { ran.push_back(2); });
    sig.emit();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_FALSE(sig.is_connected(later));
    EXPECT_EQ(sig.listener_count(), 1);
}

TEST(Signal, SlotConnectedDuringEmissionRunsFromTheNextOne) {
    Signal<> sig;
    int late_runs = 0;
    // Without this flag the second emit would connect yet another slot.
    bool added = false;
    sig.connect([&] {
        if (!added) {
            added = true;
            sig.connect([&] { ++late_runs; });
        }
    });
    sig.emit();
    EXPECT_EQ(late_runs, 0);
    sig.emit();
    EXPECT_EQ(late_runs, 1);
}

TEST(Signal, OneShotRunsOnceEvenWhenReemittedFromItself) {
    Signal<> sig;
    int runs = 0;
    sig.connect(
        [&] {
            ++runs;
            // The limit ends the recursion if the slot is wrongly kept. The connection has to be
            // spent before the slot is called, or this inner emit would run it again.
            if (runs < 5) sig.emit();
        },
        nullptr, CONNECT_ONE_SHOT);
    sig.emit();
    sig.emit();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sig.listener_count(), 0);
}

TEST(Signal, SlotsOfFreedTargetsNeverRun) {
    Signal<int> sig;
    auto listener = std::make_unique<Listener>();
    sig.connect(listener.get(), &Listener::on_value);
    int lambda_runs = 0;
    // The lambda never uses the listener; passing it as the target ties the connection's life to
    // it.
    sig.connect([&](int) { ++lambda_runs; }, listener.get());
    sig.emit(7);
    EXPECT_EQ(listener->seen, std::vector<int>{7});
    EXPECT_EQ(sig.listener_count(), 2);
    listener.reset();
    EXPECT_EQ(sig.listener_count(), 0);
    sig.emit(8);  // must not touch the freed listener
    EXPECT_EQ(lambda_runs, 1);
}

TEST(Signal, MethodConnectionsHaveIdentity) {
    Signal<int> sig;
    Listener l;
    sig.connect(&l, &Listener::on_value);
    EXPECT_TRUE(sig.is_connected(&l, &Listener::on_value));
    EXPECT_TRUE(sig.disconnect(&l, &Listener::on_value));
    EXPECT_FALSE(sig.is_connected(&l, &Listener::on_value));
    EXPECT_FALSE(sig.disconnect(&l, &Listener::on_value));
}

TEST(Signal, EmitterDestroyedByItsOwnSlotStopsSafely) {
    auto sig = std::make_unique<Signal<>>();
    int second = 0;
    // Destroys the signal while its emit() is still on the stack, so emit() must notice before it
    // looks for the next slot.
    sig->connect([&] { sig.reset(); });
    sig->connect([&] { ++second; });
    sig->emit();
    EXPECT_EQ(second, 0);
}

TEST(Handle, ReadsNullOnceFreedAndIdsAreNotReused) {
    auto a = std::make_unique<Node>("a");
    Handle<Node> h(a.get());
    // Copied out now, because the object is gone when the ids are compared.
    ObjectId old_id = a->get_instance_id();
    EXPECT_EQ(h.get(), a.get());
    a.reset();
    EXPECT_FALSE(h);
    auto b = std::make_unique<Node>("b");  // likely takes the same slot
    EXPECT_NE(b->get_instance_id(), old_id);
    EXPECT_FALSE(h);
}
