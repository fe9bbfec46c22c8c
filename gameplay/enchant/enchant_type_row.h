#pragma once
// EnchantTypeRow: one row of the enchant catalogue: what object the kind
// makes, its colour and its artifact icon in the tower menu.

#include <memory>
#include <string>

#include "engine/math/color.h"

class Enchant;

struct EnchantTypeRow {
    /// Makes the kind's enchant object; null for NONE.
    std::unique_ptr<Enchant> (*node)() = nullptr;
    engine::Color color{1, 1, 1, 1};
    /// Content path; empty for NONE.
    std::string artifact_option_icon;
};
