#pragma once
// The six token wallets, the persistent currencies spent in the upgrade tree.
// Plain service: a test builds a fresh one per case. The edition (demo caps)
// is read once, at construction.

#include "engine/core/signal.h"
#include "utilities/token_entry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class Tokens {
public:
    enum class Types { BASIC, ADVANCED, STAR, TIME, CHALLENGE, ARTIFACT };
    static constexpr int TYPE_COUNT = 6;
    static constexpr std::array<Types, TYPE_COUNT> ALL_TYPES = {
        Types::BASIC, Types::ADVANCED, Types::STAR, Types::TIME, Types::CHALLENGE, Types::ARTIFACT,
    };

    /// Class-wide change counter. Readers keep a copy and compare it to learn
    /// whether any wallet (or a milestone) changed since they last looked.
    static inline std::int64_t token_nonce = 0;

    /// Any wallet changed (not sent by silent gains or clear_progress). The
    /// save system and the token panel listen.
    engine::Signal<> tokens_changed;

    /// `demo_edition` picks the demo caps; it is read only here.
    explicit Tokens(bool demo_edition);
    /// Reads the edition from the compiled build flags.
    Tokens();

    Tokens(const Tokens&) = delete;
    Tokens& operator=(const Tokens&) = delete;

    /// The member's name ("STAR"), the key of the save's token totals.
    static std::string_view type_name(Types type);
    static std::optional<Types> type_from_name(std::string_view name);

    /// Pays `amount` from the unspent value; false (and no change) when it is short.
    bool spend_tokens(Types type, int amount);
    /// Earns `amount`. With `add_to_total` the lifetime total grows too and is
    /// capped; without it (refunds) the cap does not apply.
    void gain_tokens(Types type, int amount, bool add_to_total = true, bool silent = false);

    int get_token_value(Types type) const { return entry(type).value; }
    int get_value(Types type) const { return get_token_value(type); }
    int get_token_total(Types type) const { return entry(type).total; }
    /// Total minus unspent; for ARTIFACT the number of artifacts unlocked now.
    int get_spent_tokens(Types type) const;
    bool check_overspent_tokens(Types type, int limit) const { return get_spent_tokens(type) > limit; }
    const std::string& get_icon(Types type) const { return entry(type).icon; }
    const std::string& get_icon_thumbnail(Types type) const { return entry(type).thumbnail; }
    const std::string& get_bbcode_icon_tag(Types type) const { return entry(type).bbcode_icon_tag; }

    /// New-game wallets: everything 0 except BASIC 1/1. Emits nothing; the
    /// caller announces once it has loaded what it needs.
    void clear_progress();

    /// Direct access for the save system and build tools, which write `value`
    /// and `total` themselves and then call `emit_tokens_changed`.
    TokenEntry& entry(Types type);
    const TokenEntry& entry(Types type) const;

    /// Emits `tokens_changed`.
    void emit_tokens_changed() { tokens_changed.emit(); }

    /// Where the ARTIFACT spent count comes from (the artifact service).
    /// Empty means no artifacts unlocked.
    void set_unlocked_artifacts_counter(std::function<int()> counter);

private:
    static size_t index_of(Types type);

    std::array<TokenEntry, TYPE_COUNT> tokens_;
    std::function<int()> unlocked_artifacts_counter_;
};
