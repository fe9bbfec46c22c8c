#pragma once
// TokenRequirementsPanel: the most tokens of each kind that may have been
// spent for a mode, beside what has been spent: one small item per kind,
// red where the spending is over the limit. Spending exactly the limit is
// allowed.

#include <vector>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/grid_container.h"
#include "engine/widgets/label.h"
#include "levels/token_kind.h"

class SmallTokenListItem;
class Tokens;

class TokenRequirementsPanel : public engine::BoxContainer {
    ENGINE_CLASS(TokenRequirementsPanel, engine::BoxContainer)

public:
    /// `tokens` null reads nothing as spent.
    explicit TokenRequirementsPanel(Tokens* tokens = nullptr);

    bool any_invalid = false;

    /// Checks each kind of the grid against its limit.
    void set_tokens(const TokenAmountList& limits);
    bool is_invalid() const { return any_invalid; }

    std::vector<SmallTokenListItem*> get_items() const;
    engine::GridContainer* get_grid() const { return grid_.get(); }

protected:
    void _ready() override;

private:
    Tokens* tokens_;
    engine::Handle<engine::GridContainer> grid_;
    engine::Handle<engine::Label> total_title_;
};
