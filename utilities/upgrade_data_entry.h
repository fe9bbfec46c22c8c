#pragma once
// A named data entry of an upgrade row: a plain number, text or enum
// member, or a value with a format that may follow the level.

#include "utilities/upgrade_level_value.h"
#include "utilities/upgrade_types.h"

#include <string>

/// One named data entry of a row.
struct UpgradeDataEntry {
    enum class Kind {
        NUMBER,      ///< plain number, the same at every level, shown as NUMBER
        TEXT,        ///< plain text
        ENUM,        ///< an enum member (an artifact's enchant): `text` is its name, `number` its value
        VALUE_ENTRY, ///< a value with a format; `value` may follow the level
    };
    std::string key;
    Kind kind = Kind::NUMBER;
    UpgradeNumber number;
    std::string text;
    UpgradeLevelValue value;                 ///< VALUE_ENTRY only
    ValueFormat format = ValueFormat::NUMBER;
    bool description_only = false;    ///< only the description text uses it
};
