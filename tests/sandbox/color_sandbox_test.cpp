// The palette sandbox: every named colour in the palette's own order, and a
// click copies the colour's digits.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/recording_clipboard.h"
#include "engine/widgets/gui_root.h"
#include "foundation_services/test_world.h"
#include "sandbox/color_sandbox.h"
#include "sandbox/color_sandbox_item.h"
#include "ui/project_colors.h"

namespace {
// The names the palette header declares, in order.
std::vector<std::string> declared_names() {
    // The header is read as text from the source tree at run time. If it cannot be opened the list
    // comes back empty, which the caller's size check catches.
    std::ifstream in(std::string(COREHOLD_SOURCE_DIR) + "/ui/project_colors.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::vector<std::string> names;
    // The match is on the exact spelling, single spaces and an upper-case name included, so a
    // colour declared in another form would be left out of the list.
    const std::regex declaration(R"(static constexpr C ([A-Z0-9_]+) =)");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}
} // namespace

TEST(ColorSandbox, ListsThePaletteInDeclarationOrderThirtyToAColumn) {
    std::vector<std::string> listed;
    for (const auto& c : ColorSandbox::palette()) listed.emplace_back(c.name);
    const std::vector<std::string> declared = declared_names();
    // Without this, a header that could not be read and an empty palette would count as equal.
    ASSERT_GT(declared.size(), 60u);
    EXPECT_EQ(listed, declared);

    TestWorld world;
    // The capture has to start before the scene is made, because the message checked at the end is
    // logged while the scene sets itself up.
    engine::LogCapture log;
    auto* scene = world.tree->get_root()->make_child<ColorSandbox>();
    const std::vector<ColorSandboxItem*> items = scene->items();
    ASSERT_EQ(items.size(), declared.size());
    EXPECT_EQ(items.front()->color_name(), "DEFAULT_CLEAR_COLOR");
    EXPECT_EQ(items.back()->color_name(), declared.back());
    engine::Node* columns = scene->get_node("Screen/Margin/Containers");
    ASSERT_NE(columns, nullptr);
    // This rounds up: 60 colours fill 2 columns and a 61st opens a third.
    EXPECT_EQ(columns->get_child_count(), int((declared.size() + 29) / 30));
    // More than 60 colours are known to exist by now, so the first column must be full.
    EXPECT_EQ(columns->get_child(0)->get_child_count(), 30);
    EXPECT_TRUE(log.contains("Added " + std::to_string(declared.size()) + " items", engine::LogLevel::INFO));
}

TEST(ColorSandbox, ALeftClickCopiesSixUpperCaseDigits) {
    TestWorld world;
    auto* gui = world.tree->get_root()->make_child<engine::GuiRoot>();
    gui->set_viewport_size({2560, 1440});
    auto* scene = world.tree->get_root()->make_child<ColorSandbox>();
    world.run_ticks(1);
    auto clipboard = std::make_shared<engine::RecordingClipboard>();
    // The clipboard is shared by the whole program, so the one in place before is kept and put
    // back at the end for later tests.
    std::shared_ptr<engine::Clipboard> before = engine::Clipboard::install(clipboard);
    engine::LogCapture log;
    // CORE, clicked through the widget root as the window delivers it.
    ColorSandboxItem* core = nullptr;
    for (ColorSandboxItem* item : scene->items())
        if (item->color_name() == "CORE") core = item;
    ASSERT_NE(core, nullptr);
    // The item's rectangle is read next, so positions must be up to date or the click could miss
    // it.
    gui->update_layout();
    const engine::Rect2 r = core->get_global_rect();
    const engine::Vec2 p = r.position + r.size * 0.5f;
    // The right button goes first and must copy nothing: the history below has to hold a single
    // entry, the one from the left click.
    for (engine::MouseButton button : {engine::MouseButton::RIGHT, engine::MouseButton::LEFT}) {
        world.tree->push_input(engine::InputEvent::mouse_button_event(button, true, p));
        world.tree->push_input(engine::InputEvent::mouse_button_event(button, false, p));
    }
    world.run_ticks(1);
    EXPECT_EQ(clipboard->history(), std::vector<std::string>{"F19A0E"});
    EXPECT_TRUE(log.contains("Copied color #F19A0E to clipboard", engine::LogLevel::INFO));
    // The digits leave the alpha out.
    EXPECT_EQ(ColorSandboxItem::hex_digits(ProjectColors::CORE.with_alpha(0.5f)), "F19A0E");
    engine::Clipboard::install(before);
}
