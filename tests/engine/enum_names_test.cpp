#include "engine/core/enum_names.h"

#include <gtest/gtest.h>

namespace {
enum class Fruit { APPLE, PEAR };
constexpr std::array<std::string_view, 2> FRUIT_NAMES = {"APPLE", "PEAR"};
} // namespace

TEST(EnumNames, NamesAndMembersRoundTripAndStrangersGetNothing) {
    EXPECT_EQ(engine::enum_name(FRUIT_NAMES, Fruit::PEAR), "PEAR");
    EXPECT_EQ(engine::enum_from_name<Fruit>(FRUIT_NAMES, "APPLE"), Fruit::APPLE);
    // A value cast from a bad save, below or past the table, never reads outside it.
    EXPECT_EQ(engine::enum_name(FRUIT_NAMES, static_cast<Fruit>(2)), "");
    EXPECT_EQ(engine::enum_name(FRUIT_NAMES, static_cast<Fruit>(-1)), "");
    EXPECT_FALSE(engine::enum_from_name<Fruit>(FRUIT_NAMES, "apple"));
    EXPECT_FALSE(engine::enum_from_name<Fruit>(FRUIT_NAMES, ""));
}
