/*
 * Tests small interface pieces: margins that keep clear of a screen notch, an option button, two
 * link buttons and the opener for web pages. The fixture replaces the page opener with one that
 * records addresses, so a click can be checked without a browser. Tests build a world with chosen
 * build flags and drive controls with pointer events and ticks. The opener and the safe-area
 * source are static, so they are reset after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/popup_menu.h"
#include "engine/widgets/theme.h"
#include "ui/community_link_button.h"
#include "ui/external_page.h"
#include "ui/main_theme.h"
#include "ui/steam_button.h"
#include "ui_world.h"
#include "varrow_kit/safe_margin_container.h"
#include "varrow_kit/varrow_option_button.h"

using engine::Vec2;

namespace {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExternalPage::set_opener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        ExternalPage::set_opener(nullptr);
        SafeMarginContainer::safe_area_source() = nullptr;
    }
    std::vector<std::string> opened;
};

// The insets follow from the rectangle: left 10, top 80, right 1000 - (10 + 980) = 10, bottom 2000
// - (80 + 1890) = 30.
SafeMarginContainer::SafeArea notch_area() {
    // A 1000 x 2000 screen whose safe area starts 80 down and 10 in, and ends 30 above the bottom.
    return {engine::Rect2(10, 80, 980, 1890), {1000, 2000}};
}

SafeMarginContainer* add_safe_container(UiWorld& w, bool overlap) {
    auto c = std::make_unique<SafeMarginContainer>();
    c->overlap_margin = overlap;
    c->set_margin(engine::Control::SIDE_TOP, 20);
    c->set_margin(engine::Control::SIDE_LEFT, 20);
    return static_cast<SafeMarginContainer*>(w.root()->add_child(std::move(c)));
}

} // namespace

TEST_F(KitTest, SafeMarginsAddTheInsetOnceOnMobile) {
    SafeMarginContainer::safe_area_source() = notch_area;
    struct Case {
        bool mobile, overlap;
        int top, left, bottom, right;
    };
    // Without overlap the inset is added to the margin: top 20 + 80 = 100, left 20 + 10 = 30. With
    // overlap the larger one wins: top max(20, 80) = 80, left max(20, 10) = 20. The desktop row
    // ignores the safe area.
    const Case cases[] = {
        {true, false, 100, 30, 30, 10},
        {true, true, 80, 20, 30, 10},
        {false, false, 20, 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mobile ? "mobile" : "desktop") + (c.overlap ? " overlap" : ""));
        BuildFlags flags;
        flags.mobile = c.mobile;
        UiWorld w(flags);
        SafeMarginContainer* box = add_safe_container(w, c.overlap);
        const SafeMarginContainer::Margins expected{
            {"top", c.top}, {"left", c.left}, {"bottom", c.bottom}, {"right", c.right}};
        EXPECT_EQ(box->get_current_margins(), expected);
        // Leaving and entering the tree again keeps the same margins.
        auto owned = w.root()->remove_child(box);
        w.root()->add_child(std::move(owned));
        // Adding the inset to an already raised margin would give 180 at the top here instead of
        // 100.
        EXPECT_EQ(box->get_current_margins(), expected);
    }
    const SafeMarginContainer::Margins insets{{"top", 80}, {"left", 10}, {"bottom", 30}, {"right", 10}};
    UiWorld w;
    EXPECT_EQ(add_safe_container(w, false)->get_safe_margins(), insets);
}

TEST_F(KitTest, OptionButtonTakesTheMainThemeAndDropsItsList) {
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        BuildFlags flags;
        flags.mobile = mobile;
        UiWorld w(flags);
        auto* b = w.root()->make_child<VarrowOptionButton>();
        b->add_item("Low");
        b->add_item("High");
        b->set_position({100, 100});
        b->set_size({160, 40});
        EXPECT_EQ(b->get_theme(), MainTheme::get());
        const float alpha = b->get_popup()->get_theme_stylebox("panel").bg_color.a;
        // Comparing two booleans checks both ways: the panel must be fully opaque on mobile and
        // must not be on desktop.
        EXPECT_EQ(alpha == 1.0f, mobile);

        w.move({150, 120});
        w.press({150, 120});
        w.release({150, 120});
        engine::PopupMenu* list = b->get_popup();
        ASSERT_TRUE(list->is_visible());
        const float opened_at = list->get_position().y;
        w.run_ticks(1);
        EXPECT_FLOAT_EQ(list->get_position().y, opened_at + 20.0f);
    }
}

TEST_F(KitTest, CommunityLinkOpensTheInviteAddressWithASquash) {
    UiWorld w;
    auto* b = static_cast<CommunityLinkButton*>(w.root()->add_child(CommunityLinkButton::Scene::instantiate(
        {{"invite_url", "https://invite.example/corehold"}})));
    b->set_position({100, 100});
    b->set_size({64, 64});
    w.run_ticks(1);
    // The pointer is inside the button, which spans 100 to 164, and hovering alone shrinks it; the
    // click comes after.
    w.move({130, 130});
    w.run_ticks(20);
    EXPECT_NEAR(b->get_scale().x, 0.95f, 0.01f);
    w.press({130, 130});
    w.release({130, 130});
    EXPECT_EQ(opened, std::vector<std::string>{"https://invite.example/corehold"});
    w.move({600, 600});
    w.run_ticks(60);
    EXPECT_NEAR(b->get_scale().x, 1.0f, 0.01f);
}

TEST_F(KitTest, ShopPageButtonShowsInTheDemoAndOpensSteamOrTheBrowser) {
    struct Case {
        bool demo, steam, visible;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.demo ? "demo" : "full") + (c.steam ? " with Steam" : ""));
        opened.clear();
        BuildFlags flags;
        flags.demo_build = c.demo;
        ServicesConfig config = ui_config(UiWorld::make_audio());
        FakeSteam* steam_client = nullptr;
        if (c.steam)
            config.steam_binding = [&steam_client]() -> std::unique_ptr<Steamworks::Api> {
                auto s = std::make_unique<FakeSteam>("english", "english");
                // Ownership leaves through the returned unique_ptr; the raw pointer kept here is
                // for inspecting the fake while the world lives.
                steam_client = s.get();
                return s;
            };
        // UiWorld makes its own services config, so this test builds the world directly to pass in
        // the Steam binding and adds the GuiRoot itself.
        TestWorld world(flags, std::move(config));
        world.tree->get_root()->make_child<engine::GuiRoot>();
        auto* b = static_cast<SteamButton*>(world.tree->get_root()->add_child(
            SteamButton::Scene::instantiate({{"store_page_url", "https://shop.example/app"}})));
        b->set_position({100, 100});
        b->set_size({64, 64});
        EXPECT_EQ(b->is_visible(), c.visible);
        // Emitting the signal bypasses hit testing, so the hidden button of the full build can be
        // checked too.
        b->pressed.emit();
        if (c.steam) {
            ASSERT_NE(steam_client, nullptr);
            EXPECT_EQ(steam_client->opened.size(), 1u);
            EXPECT_TRUE(opened.empty());
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{
                                  "https://shop.example/app?utm_source=ingame&utm_campaign=ingame&utm_medium=game"});
        }
    }
}

TEST_F(KitTest, ExternalPagesOpenOnlyWebAddresses) {
    // The file address and the empty string are dropped without reaching the opener, which leaves
    // one recorded entry.
    ExternalPage::open("file:///etc/passwd");
    ExternalPage::open("");
    ExternalPage::open("https://ok.example/");
    EXPECT_EQ(opened, std::vector<std::string>{"https://ok.example/"});
    // The address already has a query, so the new pair is joined with & rather than ?, and the
    // space becomes %20.
    EXPECT_EQ(ExternalPage::with_query("https://a.example/p?x=1", {{"k", "a b"}}), "https://a.example/p?x=1&k=a%20b");
}
