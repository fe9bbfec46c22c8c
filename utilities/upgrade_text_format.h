#pragma once
// Number texts of the upgrade descriptions. Kept behind these two functions
// so that the shared text formatting can take them over in one place.

#include "utilities/upgrade_definition.h"

#include <string>

namespace upgrade_text_format {

/// The plain text of a number: digits for a whole number, the shortest exact
/// decimal with at least one digit after the point for a real (0.3, 2.0).
std::string plain_number(UpgradeNumber number);

/// PERCENTAGE: × 100 rounded half away from zero, then "%". PERCENTAGE_DECIMALS:
/// × 100 with two decimals, then "%". NUMBER: `plain_number`.
std::string formatted_value(ValueFormat format, UpgradeNumber number);

} // namespace upgrade_text_format
