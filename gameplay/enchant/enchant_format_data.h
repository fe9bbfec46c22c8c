#pragma once
// EnchantFormatData: the values an enchant fills into its tower's enchant
// title and description, key -> value in the order the kind lists them. A
// percentage fills "<key>_percent"; a plain number fills "<key>".

#include <string>
#include <utility>
#include <vector>

#include "utilities/string_utils.h"

using EnchantFormatData = std::vector<std::pair<std::string, StringUtils::FormatValue>>;
