// Token wallets: caps per edition, spending, refunds, the change counter and signal.
#include "utilities/token_amounts.h"
#include "utilities/tokens.h"

#include <gtest/gtest.h>

using T = Tokens::Types;

namespace {
// Measures what happens after its own construction. The change counter is static and shared by all
// wallets in the program, so tests compare differences instead of absolute values. The handler
// captures `this`, so a Watch has to stay where it was built.
struct Watch {
    explicit Watch(Tokens& tokens) : nonce(Tokens::token_nonce) {
        tokens.tokens_changed.connect([this] { ++emitted; });
    }
    std::int64_t nonce_delta() const { return Tokens::token_nonce - nonce; }
    std::int64_t nonce;
    int emitted = 0;
};
} // namespace

TEST(Tokens, NewWalletsAndCapsInBothEditions) {
    struct Row {
        T type;
        int start, full_cap, demo_cap, carried;
        bool thumbnail;
        const char* tag;
    };
    const Row rows[] = {
        {T::BASIC, 1, 100000, 100000, 10000, false, "[basic_token_icon]"},
        {T::ADVANCED, 0, 100000, 0, 0, false, "[advanced_token_icon]"},
        {T::STAR, 0, 50, 3, 3, true, "[star_token_icon]"},
        {T::TIME, 0, 50, 3, 3, true, "[time_token_icon]"},
        {T::CHALLENGE, 0, 50, 3, 3, true, "[challenge_token_icon]"},
        {T::ARTIFACT, 0, 5, 0, 0, false, "[artifact_unlock_icon]"},
    };
    // Both editions are built side by side: starting amounts are checked on the full one, caps on
    // each.
    Tokens full(false), demo(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(Tokens::type_name(r.type)));
        EXPECT_EQ(full.get_token_value(r.type), r.start);
        EXPECT_EQ(full.get_token_total(r.type), r.start);
        EXPECT_EQ(full.entry(r.type).max_value, r.full_cap);
        EXPECT_EQ(demo.entry(r.type).max_value, r.demo_cap);
        EXPECT_EQ(full.entry(r.type).max_carried_over_from_demo, r.carried);
        EXPECT_EQ(full.entry(r.type).show_thumbnail_in_upgrade, r.thumbnail);
        EXPECT_EQ(full.get_bbcode_icon_tag(r.type), r.tag);
        EXPECT_EQ(Tokens::type_from_name(Tokens::type_name(r.type)), r.type);
    }
    EXPECT_EQ(full.get_icon_thumbnail(T::ARTIFACT), full.get_icon(T::ARTIFACT));
    // Name lookup is case-sensitive: "BASIC" is a kind, "basic" is none.
    EXPECT_FALSE(Tokens::type_from_name("basic"));
}

TEST(Tokens, GainsStopAtTheCapButStillCount) {
    Tokens tokens(false);
    tokens.entry(T::STAR).total = 49;
    tokens.entry(T::STAR).value = 2;
    // The total has room for only 1 of the 3 stars (49 to 50), and the spendable value rises by
    // that same 1, from 2 to 3.
    tokens.gain_tokens(T::STAR, 3);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 3);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 50);

    Watch watch(tokens);
    tokens.gain_tokens(T::STAR, 5);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 3);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 50);
    // A gain that adds nothing still moves the counter and emits once.
    EXPECT_EQ(watch.nonce_delta(), 1);
    EXPECT_EQ(watch.emitted, 1);
    // The fourth argument silences the signal but not the counter.
    tokens.gain_tokens(T::STAR, 5, true, true);
    EXPECT_EQ(watch.nonce_delta(), 2);
    EXPECT_EQ(watch.emitted, 1);
}

TEST(Tokens, DemoCapsHoldBackAdvancedArtifactAndStars) {
    Tokens tokens(true);
    tokens.gain_tokens(T::ADVANCED, 40);
    tokens.gain_tokens(T::ARTIFACT, 1);
    // Five single gains stop at the demo cap of 3, so splitting a gain does not get round it.
    for (int i = 0; i < 5; ++i) tokens.gain_tokens(T::STAR, 1);
    tokens.gain_tokens(T::TIME, 10);
    tokens.gain_tokens(T::CHALLENGE, 2);
    tokens.gain_tokens(T::BASIC, 500);
    EXPECT_EQ(tokens.get_token_total(T::ADVANCED), 0);
    EXPECT_EQ(tokens.get_token_value(T::ARTIFACT), 0);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 3);
    EXPECT_EQ(tokens.get_token_total(T::TIME), 3);
    EXPECT_EQ(tokens.get_token_total(T::CHALLENGE), 2);
    // The starting token plus 500.
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 501);
}

TEST(Tokens, AGainNeverLowersAWalletAlreadyAboveItsCap) {
    // A demo save carried over, or an edited one, may hold more than the cap.
    Tokens tokens(true);
    tokens.entry(T::STAR).total = 7;
    tokens.entry(T::STAR).value = 4;
    // The total of 7 is above the demo cap of 3. Clamping it directly would take stars away, so
    // the gain must add nothing instead.
    tokens.gain_tokens(T::STAR, 2);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 7);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 4);
}

TEST(Tokens, RefundsIgnoreTheCapAndTheTotal) {
    Tokens tokens(false);
    tokens.entry(T::STAR).total = 50;
    tokens.entry(T::STAR).value = 0;
    Watch watch(tokens);
    // With the third argument false the amount goes to the value alone: all 4 arrive although the
    // total already sits at its cap of 50.
    tokens.gain_tokens(T::STAR, 4, false, true);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 4);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 50);
    EXPECT_EQ(watch.emitted, 0);
    EXPECT_EQ(watch.nonce_delta(), 1);
}

TEST(Tokens, SpendingPaysOrRefusesWholly) {
    Tokens tokens(false);
    tokens.gain_tokens(T::BASIC, 9); // 10 / 10
    Watch watch(tokens);
    // One token short: nothing is taken, and neither signal nor counter moves.
    EXPECT_FALSE(tokens.spend_tokens(T::BASIC, 11));
    EXPECT_EQ(watch.emitted, 0);
    EXPECT_EQ(watch.nonce_delta(), 0);
    EXPECT_TRUE(tokens.spend_tokens(T::BASIC, 10));
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 0);
    EXPECT_EQ(tokens.get_value(T::BASIC), 0);
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 10);
    // Spending zero succeeds and counts as a change, which makes the second emission below.
    EXPECT_TRUE(tokens.spend_tokens(T::BASIC, 0));
    EXPECT_EQ(watch.emitted, 2);
    EXPECT_EQ(watch.nonce_delta(), 2);
    EXPECT_EQ(tokens.get_spent_tokens(T::BASIC), 10);
    // Spent is total minus value, 10 - 0. Ten exceeds 9, while spending exactly the given total is
    // not overspending.
    EXPECT_TRUE(tokens.check_overspent_tokens(T::BASIC, 9));
    EXPECT_FALSE(tokens.check_overspent_tokens(T::BASIC, 10));
}

TEST(Tokens, ArtifactSpendingFollowsTheUnlockedArtifacts) {
    Tokens tokens(false);
    EXPECT_EQ(tokens.get_spent_tokens(T::ARTIFACT), 0);
    int unlocked = 3;
    tokens.set_unlocked_artifacts_counter([&] { return unlocked; });
    tokens.entry(T::ARTIFACT).total = 1;
    // For artifacts the figure comes from the counter callback, not from total minus value: it
    // reads 3 although the total is 1. Before a counter is set it reads 0.
    EXPECT_EQ(tokens.get_spent_tokens(T::ARTIFACT), 3);
    EXPECT_TRUE(tokens.check_overspent_tokens(T::ARTIFACT, 2));
}

TEST(Tokens, ClearProgressGivesNewGameWalletsSilently) {
    Tokens tokens(false);
    tokens.gain_tokens(T::ADVANCED, 40);
    tokens.gain_tokens(T::BASIC, 40);
    Watch watch(tokens);
    tokens.clear_progress();
    EXPECT_EQ(watch.emitted, 0);
    // Listeners are not told, but code that polls the counter still sees the change.
    EXPECT_EQ(watch.nonce_delta(), 1);
    for (T type : Tokens::ALL_TYPES) {
        int expected = type == T::BASIC ? 1 : 0;
        EXPECT_EQ(tokens.get_token_value(type), expected);
        EXPECT_EQ(tokens.get_token_total(type), expected);
    }
}

TEST(TokenAmounts, MissingKindsReadZero) {
    TokenAmounts amounts;
    EXPECT_TRUE(amounts.empty());
    amounts.add(T::STAR, 2);
    amounts.add(T::STAR, 3);
    // A stored zero is still an entry, so it counts in has() and size(). Reading the absent BASIC
    // gives 0 without adding it, which keeps the size at 2.
    amounts.set(T::TIME, 0);
    EXPECT_EQ(amounts.get(T::STAR), 5);
    EXPECT_TRUE(amounts.has(T::TIME));
    EXPECT_FALSE(amounts.has(T::BASIC));
    EXPECT_EQ(amounts.get(T::BASIC), 0);
    EXPECT_EQ(amounts.size(), 2);
}
