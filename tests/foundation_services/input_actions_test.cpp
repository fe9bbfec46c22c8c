/*
 * Checks that default input actions get registered with readable binding texts, and that
 * registering again respects existing bindings.
 */
#include <gtest/gtest.h>

#include "utilities/input_actions.h"

TEST(InputActions, DefaultsAndTheirTexts) {
    engine::InputMap map;
    InputActions::register_defaults(map);
    for (auto action : {InputActions::SELECT, InputActions::SELECT_ALTERNATIVE, InputActions::TARGET,
                        InputActions::QUICK_MENU, InputActions::SHOOT, InputActions::PAUSE})
        EXPECT_TRUE(map.has_action(action)) << action;
    EXPECT_EQ(InputActions::binding_texts(map, InputActions::SELECT_ALTERNATIVE), "Right Mouse Button");
    EXPECT_EQ(InputActions::binding_texts(map, InputActions::PAUSE), "Escape / P");
    EXPECT_EQ(InputActions::binding_texts(map, "NOT_AN_ACTION"), "");
    // Bindings a player changed are kept.
    map.clear_bindings(InputActions::SHOOT);
    // Leaves exactly one binding, so a second registration that added defaults again would show up
    // as extra text beside "F".
    map.add_binding(InputActions::SHOOT, engine::InputBinding::of_key(engine::key_of('f')));
    InputActions::register_defaults(map);
    EXPECT_EQ(InputActions::binding_texts(map, InputActions::SHOOT), "F");
}
