#pragma once
// TokenListItem: one row of the token panel: the kind's picture, its unspent
// (or spent) count and its lifetime total. Hovering a row tells the tree
// screen to fade the tiles of other kinds (not on mobile).

#include "effects/transition.h"
#include "engine/core/signal.h"
#include "engine/widgets/h_box_container.h"
#include "utilities/tokens.h"

namespace engine {
class Label;
}
class TokenIcon;

class TokenListItem : public engine::HBoxContainer {
    ENGINE_CLASS(TokenListItem, engine::HBoxContainer)

public:
    struct StaticSignals {
        engine::Signal<Tokens::Types> token_list_hovered;
        engine::Signal<Tokens::Types> token_list_unhovered;
    };
    static StaticSignals& static_signals();

    explicit TokenListItem(Tokens::Types kind = Tokens::Types::BASIC);

    Tokens::Types token_type = Tokens::Types::BASIC;

    /// Value (spent or unspent by the panel preference), total and visibility.
    void refresh();
    std::string value_text() const;
    std::string total_text() const;
    engine::Label* value_label() const;

protected:
    void _ready() override;

private:
    void set_highlight(bool on);

    engine::Handle<TokenIcon> icon_;
    engine::Handle<engine::Label> value_;
    engine::Handle<engine::Label> total_;
    engine::Handle<Transition> highlight_;
};
