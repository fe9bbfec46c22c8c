/*
 * Builds small control trees, gives them sizes, anchors, size flags or theme values, and compares
 * the rectangles, minimum sizes and theme values that come out. Tests of containers add children
 * first, then set the container's size, then run a pass with update_layout or tree.flush before
 * reading child positions. Anchored controls and combined minimum sizes are read straight after a
 * change, with no pass between. Expected text sizes rest on 8 px per character and 20 px per line
 * at the default font size of 16.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"

#include "engine/widgets/center_container.h"
#include "engine/widgets/grid_container.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"

using namespace engine;
using widgets_test::GuiFixture;

namespace {

class LayoutTest : public GuiFixture {};

// Sets just the horizontal flags and leaves the vertical ones at their default. The box cases
// depend on that default, as they expect children with a minimum height of 0 to fill the full 30
// px.
Control* sized_child(Node* parent, Vec2 min, int h_flags = Control::SIZE_FILL, float ratio = 1.0f) {
    auto* c = parent->make_child<Control>();
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(h_flags);
    c->set_stretch_ratio(ratio);
    return c;
}

TEST_F(LayoutTest, AnchorsAndOffsetsFollowTheParent) {
    auto* parent = add<Control>();
    parent->set_size({400, 300});
    auto* full = parent->make_child<Control>();
    // The margin of 10 comes off all four sides: 400 - 2 * 10 = 380 wide and 300 - 2 * 10 = 280
    // high.
    full->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT, 10);
    auto* corner = parent->make_child<Control>();
    // The size is set before the preset, which keeps it and puts the far corner on the parent's: x
    // = 400 - 50 = 350, y = 300 - 20 = 280.
    corner->set_size({50, 20});
    corner->set_anchors_and_offsets_preset(Control::LayoutPreset::BOTTOM_RIGHT);
    auto* half = parent->make_child<Control>();
    // The left and top anchors stay at 0, so the right edge lands at 0.5 * 400 = 200 and the
    // bottom edge at the full 300.
    half->set_anchor(Control::SIDE_RIGHT, 0.5f);
    half->set_anchor(Control::SIDE_BOTTOM, 1.0f);

    EXPECT_EQ(full->get_rect(), Rect2(10, 10, 380, 280));
    EXPECT_EQ(corner->get_rect(), Rect2(350, 280, 50, 20));
    EXPECT_EQ(half->get_rect(), Rect2(0, 0, 200, 300));

    // No layout pass runs between this resize and the checks: anchored children must follow their
    // parent at once.
    parent->set_size({600, 100});
    EXPECT_EQ(full->get_rect(), Rect2(10, 10, 580, 80));
    EXPECT_EQ(corner->get_rect(), Rect2(550, 80, 50, 20));
    EXPECT_EQ(half->get_rect(), Rect2(0, 0, 300, 100));
}

TEST_F(LayoutTest, RootControlsAnchorToTheViewport) {
    auto* screen = add<Control>();
    screen->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    auto* centre = add<Control>();
    // The minimum gives the control its size, and the preset then centres it: (800 - 100) / 2 =
    // 350 and (600 - 40) / 2 = 280.
    centre->set_custom_minimum_size({100, 40});
    centre->set_anchors_and_offsets_preset(Control::LayoutPreset::CENTER);
    EXPECT_EQ(screen->get_size(), Vec2(800, 600));
    EXPECT_EQ(centre->get_rect(), Rect2(350, 280, 100, 40));

    // Connected after the first sizing, so the count covers the viewport change alone. Width and
    // height both change there, yet one signal is expected.
    int resized = 0;
    screen->resized.connect([&] { ++resized; });
    root->set_viewport_size({1000, 500});
    EXPECT_EQ(screen->get_size(), Vec2(1000, 500));
    EXPECT_EQ(centre->get_rect(), Rect2(450, 230, 100, 40));
    EXPECT_EQ(resized, 1);
}

TEST_F(LayoutTest, MinimumSizeGrowsByDirection) {
    auto* parent = add<Control>();
    parent->set_size({200, 200});
    struct Case {
        Control::GrowDirection dir;
        float x;
    } cases[] = {{Control::GrowDirection::END, 100}, {Control::GrowDirection::BEGIN, 70}, {Control::GrowDirection::BOTH, 85}};
    // The rectangle and direction are set before the minimum, so the growth from 10 to 40 starts
    // at a known place. The extra 30 px keep x at 100 for END, move it to 70 for BEGIN, and are
    // split into 15 on each side for BOTH, giving 85.
    for (const Case& c : cases) {
        auto* child = parent->make_child<Control>();
        child->set_h_grow_direction(c.dir);
        child->set_rect({100, 0, 10, 10});
        child->set_custom_minimum_size({40, 10});
        EXPECT_EQ(child->get_position().x, c.x);
        EXPECT_EQ(child->get_size().x, 40);
    }
}

// One row of the box table. The vectors mins, flags, ratios and expected run in parallel, one
// entry per child, and the test indexes them without checking, so they must have equal lengths.
struct BoxCase {
    const char* name;
    float width;
    std::vector<Vec2> mins;
    std::vector<int> flags;
    std::vector<float> ratios;
    BoxContainer::AlignmentMode align;
    std::vector<Rect2> expected;  // x and width matter; y 0, height = box height
};

class BoxLayoutTest : public LayoutTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxLayoutTest, PlacesChildren) {
    const BoxCase& c = GetParam();
    auto* box = add<HBoxContainer>();
    // Overriding the separation ties the expected x values to 10 and not to the theme's default.
    box->add_theme_constant_override("separation", 10);
    box->set_alignment(c.align);
    std::vector<Control*> kids;
    for (size_t i = 0; i < c.mins.size(); ++i) kids.push_back(sized_child(box, c.mins[i], c.flags[i], c.ratios[i]));
    // In the overflow case the children need 40 + 10 + 40 = 90 in a width of 50. They are not
    // squeezed: the second still starts at 50 and ends at 90.
    box->set_size({c.width, 30});
    box->update_layout();
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->get_position().x, c.expected[i].position.x) << c.name << " child " << i;
        EXPECT_EQ(kids[i]->get_size().x, c.expected[i].size.x) << c.name << " child " << i;
        EXPECT_EQ(kids[i]->get_size().y, 30) << c.name;
    }
}

constexpr int F = Control::SIZE_FILL;
constexpr int E = Control::SIZE_EXPAND_FILL;
using A = BoxContainer::AlignmentMode;

// Unexpanded children in 300 px use 50 + 10 + 30 = 90, leaving 210 spare: CENTER starts at 105 and
// END at 210. One expanding child takes 300 - 10 - 30 = 260. For ratios 1:2 in 310 px, the
// separation comes off first and the remaining 300 divide into 100 and 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxLayoutTest,
    ::testing::Values(
        BoxCase{"mins only", 300, {{50, 0}, {30, 0}}, {F, F}, {1, 1}, A::BEGIN, {{0, 0, 50, 0}, {60, 0, 30, 0}}},
        BoxCase{"centred", 300, {{50, 0}, {30, 0}}, {F, F}, {1, 1}, A::CENTER, {{105, 0, 50, 0}, {165, 0, 30, 0}}},
        BoxCase{"end", 300, {{50, 0}, {30, 0}}, {F, F}, {1, 1}, A::END, {{210, 0, 50, 0}, {270, 0, 30, 0}}},
        BoxCase{"one expands", 300, {{50, 0}, {30, 0}}, {E, F}, {1, 1}, A::BEGIN, {{0, 0, 260, 0}, {270, 0, 30, 0}}},
        BoxCase{"ratios 1:2", 310, {{0, 0}, {0, 0}}, {E, E}, {1, 2}, A::BEGIN, {{0, 0, 100, 0}, {110, 0, 200, 0}}},
        // The 1-share (100) is below 150: that child keeps 150 and the other takes the rest.
        BoxCase{"minimum beats ratio", 310, {{150, 0}, {0, 0}}, {E, E}, {1, 2}, A::BEGIN, {{0, 0, 150, 0}, {160, 0, 150, 0}}},
        BoxCase{"overflow keeps minimums", 50, {{40, 0}, {40, 0}}, {E, E}, {1, 1}, A::BEGIN, {{0, 0, 40, 0}, {50, 0, 40, 0}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts letters, digits and underscores in these names, so "ratios 1:2"
        // becomes "ratios_1_2". Names that differ just in punctuation would collide, and test
        // names must be unique. The cast matters because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LayoutTest, BoxMinimumSizeAndHiddenChildren) {
    auto* box = add<VBoxContainer>();
    box->add_theme_constant_override("separation", 5);
    auto* a = sized_child(box, {20, 10});
    sized_child(box, {40, 30});
    // Across the box the widest child counts, max(20, 40) = 40; along it heights and separation
    // add up, 10 + 5 + 30 = 45.
    EXPECT_EQ(box->get_combined_minimum_size(), Vec2(40, 45));
    // A hidden child drops out together with its separation, so the height falls to 30 and not to
    // 35.
    a->hide();
    EXPECT_EQ(box->get_combined_minimum_size(), Vec2(40, 30));
}

TEST_F(LayoutTest, ContainerGrowsToChildAndResortsAtFlush) {
    auto* box = add<HBoxContainer>();
    box->add_theme_constant_override("separation", 0);
    auto* a = sized_child(box, {20, 10});
    auto* b = sized_child(box, {20, 10});
    // Settles the sort queued by adding the children, so that the later checks show the effect of
    // the changed minimum alone.
    tree.flush();
    EXPECT_EQ(box->get_size(), Vec2(40, 10));
    EXPECT_EQ(b->get_position().x, 20);

    a->set_custom_minimum_size({50, 10});
    EXPECT_EQ(box->get_size(), Vec2(70, 10));  // grows at once
    EXPECT_EQ(b->get_position().x, 20);        // children move at the flush point
    tree.flush();
    EXPECT_EQ(a->get_size().x, 50);
    EXPECT_EQ(b->get_position().x, 50);
}

TEST_F(LayoutTest, NestedContainersSettleInOneUpdate) {
    auto* outer = add<VBoxContainer>();
    auto* row = outer->make_child<HBoxContainer>();
    row->add_theme_constant_override("separation", 0);
    auto* label = row->make_child<Label>("abcd");  // 32 x 20
    auto* rest = sized_child(row, {10, 5});
    outer->set_size({200, 100});
    // A single call at the root must size the outer box, then the row, then the row's children.
    // The row is 20 high because the label is taller than its 5 px neighbour.
    root->update_layout();
    EXPECT_EQ(row->get_size(), Vec2(200, 20));
    EXPECT_EQ(label->get_rect(), Rect2(0, 0, 32, 20));
    EXPECT_EQ(rest->get_position().x, 32);

    // Doubling the text to 8 characters widens the label from 32 to 64, which must push its
    // neighbour along within one update.
    label->set_text("abcdefgh");
    root->update_layout();
    EXPECT_EQ(label->get_size().x, 64);
    EXPECT_EQ(rest->get_position().x, 64);
}

TEST_F(LayoutTest, ShrinkFlagsPlaceChildAtItsMinimum) {
    auto* m = add<MarginContainer>();
    struct Case {
        int flags;
        float x;
        float w;
    } cases[] = {{Control::SIZE_FILL, 0, 100},
                 {Control::SIZE_SHRINK_BEGIN, 0, 20},
                 {Control::SIZE_SHRINK_CENTER, 40, 20},
                 {Control::SIZE_SHRINK_END, 80, 20}};
    // With 100 px available and a minimum of 20, the slack is 80: SHRINK_CENTER puts half of it
    // before the child and SHRINK_END all of it. Hiding each finished child leaves the next one
    // alone in the layout.
    for (const Case& c : cases) {
        auto* child = sized_child(m, {20, 10}, c.flags);
        m->set_size({100, 50});
        m->update_layout();
        EXPECT_EQ(child->get_position().x, c.x) << c.flags;
        EXPECT_EQ(child->get_size().x, c.w) << c.flags;
        child->hide();
    }
}

TEST_F(LayoutTest, GridColumnsRowsAndExpansion) {
    auto* grid = add<GridContainer>();
    grid->set_columns(2);
    grid->add_theme_constant_override("h_separation", 10);
    grid->add_theme_constant_override("v_separation", 4);
    auto* a = sized_child(grid, {30, 10});
    auto* b = sized_child(grid, {50, 20});
    auto* c = sized_child(grid, {40, 15});
    // A column is as wide as its widest cell and a row as high as its tallest. The third child
    // wraps to the second row, so column 0 is max(30, 40) = 40 and row 0 is max(10, 20) = 20.
    EXPECT_EQ(grid->get_combined_minimum_size(), Vec2(40 + 10 + 50, 20 + 4 + 15));
    grid->update_layout();
    EXPECT_EQ(a->get_rect(), Rect2(0, 0, 40, 20));
    EXPECT_EQ(b->get_rect(), Rect2(50, 0, 50, 20));
    EXPECT_EQ(c->get_rect(), Rect2(0, 24, 40, 15));

    // One expanding cell makes its whole column expand: 300 - 40 - 10 = 250. The height of 39
    // equals the minimum 20 + 4 + 15, so the rows have no slack to share.
    b->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    grid->set_size({300, 39});
    grid->update_layout();
    EXPECT_EQ(a->get_size().x, 40);
    EXPECT_EQ(b->get_rect(), Rect2(50, 0, 250, 20));

    grid->set_columns(0);  // warns, treated as one column
    EXPECT_EQ(grid->get_columns(), 1);
}

TEST_F(LayoutTest, MarginCenterAndPanelContainers) {
    auto* m = add<MarginContainer>();
    // Four different margins make swapped sides show up. The minimum is 10 + 5 + 7 = 22 by 10 + 6
    // + 8 = 24, and at 100 x 100 the child gets 88 x 86.
    m->set_margin(Control::SIDE_LEFT, 5);
    m->set_margin(Control::SIDE_TOP, 6);
    m->set_margin(Control::SIDE_RIGHT, 7);
    m->set_margin(Control::SIDE_BOTTOM, 8);
    auto* inner = sized_child(m, {10, 10});
    EXPECT_EQ(m->get_combined_minimum_size(), Vec2(22, 24));
    m->set_size({100, 100});
    m->update_layout();
    EXPECT_EQ(inner->get_rect(), Rect2(5, 6, 88, 86));

    auto* center = add<CenterContainer>();
    auto* dot = sized_child(center, {20, 10});
    // The odd width checks rounding: (101 - 20) / 2 = 40.5 must come out as the whole pixel 40.
    center->set_size({101, 50});
    center->update_layout();
    EXPECT_EQ(dot->get_rect(), Rect2(40, 20, 20, 10));

    auto* panel = add<PanelContainer>();
    // The last argument acts as a 3 px inset on each side, so a 10 px child gives a minimum of 3 +
    // 10 + 3 = 16.
    StyleBox style = StyleBox::make_flat({0, 0, 0}, 4, 3);
    panel->add_theme_stylebox_override("panel", style);
    auto* content = sized_child(panel, {10, 10});
    EXPECT_EQ(panel->get_combined_minimum_size(), Vec2(16, 16));
    panel->update_layout();
    EXPECT_EQ(content->get_rect(), Rect2(3, 3, 10, 10));
}

// Each step adds a source that beats the ones before it: default theme, an ancestor's theme found
// by class, the type variation in that theme, then the control's own override. Reordering the
// steps would hide the weaker sources.
TEST_F(LayoutTest, ThemeLookupOrder) {
    auto theme = std::make_shared<Theme>();
    theme->set_constant("separation", "BoxContainer", 11);
    theme->set_constant("separation", "Special", 22);
    auto* holder = add<Control>();
    auto* box = holder->make_child<HBoxContainer>();
    EXPECT_EQ(box->get_theme_constant("separation"), 4);  // default theme
    holder->set_theme(theme);
    EXPECT_EQ(box->get_theme_constant("separation"), 11);  // class chain: HBoxContainer, then BoxContainer
    box->set_theme_type_variation("Special");
    EXPECT_EQ(box->get_theme_constant("separation"), 22);
    box->add_theme_constant_override("separation", 33);
    EXPECT_EQ(box->get_theme_constant("separation"), 33);
    // An unknown constant reads as 0. The font size is not set in the holder's theme either, so
    // that lookup falls through to 16.
    EXPECT_EQ(box->get_theme_constant("no_such_constant"), 0);
    EXPECT_EQ(box->get_theme_font_size("font_size"), 16);
}

TEST_F(LayoutTest, RichTextMeasuresWithoutTags) {
    auto* box = add<VBoxContainer>();
    auto* rich = box->make_child<RichTextLabel>();
    rich->set_text("[b]abcd[/b] [color=#ff0000]ef[/color]");  // "abcd ef": 56 px
    rich->set_fit_content(true);
    rich->set_autowrap(false);
    EXPECT_EQ(rich->get_combined_minimum_size(), Vec2(56, 20));
    rich->set_autowrap(true);
    // Wrapping removes the width demand and makes the height depend on the width given. At 40 px
    // "abcd" and "ef" take two lines, 2 * 20 = 40, known once a layout pass has set the width.
    box->set_size({40, 0});
    root->update_layout();
    EXPECT_EQ(rich->get_combined_minimum_size(), Vec2(0, 40));
}

TEST_F(LayoutTest, LabelAlignsItsText) {
    auto* label = add<Label>("abcd");  // 32 x 20
    label->set_size({100, 50});
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        Vec2 at;
    } cases[] = {{HorizontalAlignment::LEFT, VerticalAlignment::TOP, {0, 0}},
                 {HorizontalAlignment::CENTER, VerticalAlignment::CENTER, {34, 15}},
                 {HorizontalAlignment::RIGHT, VerticalAlignment::BOTTOM, {68, 30}}};
    // The slack is 100 - 32 = 68 across and 50 - 20 = 30 down; centring uses half of each, 34 and
    // 15.
    for (const Case& c : cases) {
        label->set_horizontal_alignment(c.h);
        label->set_vertical_alignment(c.v);
        EXPECT_EQ(label->get_text_position(), c.at);
    }
    // Wrapped, the layout aligns each line within the label's width: the text
    // starts at the left edge, or centred lines would be shifted twice.
    label->set_autowrap(true);
    // The text still fits on one line at this width, so its height stays 20 and the vertical
    // positions match the unwrapped ones.
    for (const Case& c : cases) {
        label->set_horizontal_alignment(c.h);
        label->set_vertical_alignment(c.v);
        EXPECT_EQ(label->get_text_position().x, 0.0f);
        EXPECT_EQ(label->get_text_position().y, c.at.y);
    }
}

TEST_F(LayoutTest, GuiRootThemeSitsBelowControlThemes) {
    auto theme = std::make_shared<Theme>();
    theme->set_default_font_size(24);
    auto* label = add<Label>("ab");
    // The label exists before the theme is set, so its earlier measurement must be dropped. Two
    // characters go from 16 x 20 to 24 x 30 as the font size rises from 16 to 24.
    root->set_theme(theme);
    EXPECT_EQ(label->get_theme_font_size("font_size"), 24);
    EXPECT_EQ(label->get_combined_minimum_size(), Vec2(24, 30));  // re-measured at the new size
}

TEST_F(LayoutTest, AutowrapLabelHeightFollowsWidth) {
    auto* box = add<VBoxContainer>();
    auto* label = box->make_child<Label>("aaaa bbbb cccc");  // 14 chars, 112 px on one line
    label->set_autowrap(true);
    // Two words need 9 characters, 72 px, which is more than 60, so the three words take three
    // lines. The height of 0 leaves the box to grow to its content.
    box->set_size({60, 0});
    root->update_layout();
    EXPECT_EQ(label->get_size().x, 60);
    EXPECT_EQ(label->get_combined_minimum_size().y, 60);  // a 32 px word per line
    EXPECT_EQ(box->get_size().y, 60);
    // The height must also shrink again: 112 px fit into 200, so the text returns to one line.
    box->set_size({200, 0});
    root->update_layout();
    EXPECT_EQ(label->get_combined_minimum_size().y, 20);
}

} // namespace
