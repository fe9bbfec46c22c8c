#pragma once
// TokenTooltipItem: one row of the token legend: the kind's picture and where
// the kind is earned ("<KIND>_TOKEN_EARNED_FROM"). It shows by the same rule
// as the panel's rows.

#include "engine/widgets/h_box_container.h"
#include "utilities/tokens.h"

namespace engine {
class Label;
}

class TokenTooltipItem : public engine::HBoxContainer {
    ENGINE_CLASS(TokenTooltipItem, engine::HBoxContainer)

public:
    explicit TokenTooltipItem(Tokens::Types kind = Tokens::Types::BASIC);

    Tokens::Types token_type = Tokens::Types::BASIC;

    /// The description key of a kind.
    static std::string description_key(Tokens::Types kind);
    void refresh();

protected:
    void _ready() override;

private:
    engine::Handle<engine::Label> description_;
};
