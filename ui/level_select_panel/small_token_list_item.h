#pragma once
// SmallTokenListItem: a token kind's icon with a count: "value / total",
// the total alone or the value alone. INVALID shows the value in red.
// The save slot cards show it too, with the slot's token totals.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "utilities/tokens.h"

class TokenGlyph;

class SmallTokenListItem : public engine::BoxContainer {
    ENGINE_CLASS(SmallTokenListItem, engine::BoxContainer)

public:
    enum class DisplayType { SHOW_BOTH, SHOW_TOTAL, SHOW_VALUE };
    enum class StatusType { VALID, INVALID };

    explicit SmallTokenListItem(Tokens::Types type = Tokens::Types::BASIC);

    Tokens::Types token_type;
    DisplayType display_type = DisplayType::SHOW_BOTH;
    std::int64_t value = 0;
    std::int64_t total = 0;
    StatusType status = StatusType::VALID;

    void set_value(std::int64_t v);
    void set_total(std::int64_t t);
    void set_display_type(DisplayType type);
    void set_status(StatusType s);
    /// Redraws the icon (from the kind, every time) and the numbers.
    void update_display();

    /// What the item reads, such as "3/5".
    std::string text() const;
    engine::Label* get_value_label() const { return value_label_.get(); }
    void set_text_size(int size);

protected:
    void _ready() override { update_display(); }

private:
    engine::Handle<TokenGlyph> icon_;
    engine::Handle<engine::Label> value_label_;
    engine::Handle<engine::Label> slash_;
    engine::Handle<engine::Label> total_label_;
};
