/*
 * Checks that a language switch reaches texts already on screen, through to the drawn vertices.
 * Translation tables are written to a temporary directory, widgets are given keys, and the
 * settings service switches the language. Screen lays out and draws the widget tree, and the
 * resulting vertex positions are compared between languages and against a screen built directly in
 * German. A second test uses Listener nodes to check the order in which the tree is notified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/freetype_shaper.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"
#include "engine/render/texture_store.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/text_system_measurer.h"
#include "engine/widgets/v_box_container.h"
#include "test_world.h"
#include "utilities/settings.h"

namespace {

void write(const test_support::TempDir& dir, const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // table is loaded.
    std::ofstream(dir.file(name)) << text;
}

std::string shout(std::string s) {
    // Taking unsigned char matters: toupper is undefined for negative values other than EOF, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Draws one screen of texts into a recording back end, with real fonts.
struct Screen {
    // Declaration order counts: text is built from shaper and textures, and canvas from textures
    // and text. Members are destroyed in reverse, so users go before what they use.
    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    engine::TextSystem text{shaper, textures};
    engine::Canvas canvas{textures, &text};
    engine::SceneDrawer drawer;
    engine::RecordingBackend backend;

    engine::GuiRoot* add_root(engine::SceneTree& tree) {
        auto* root = tree.get_root()->make_child<engine::GuiRoot>();
        root->set_viewport_size({800, 600});
        // Measuring goes through the same text system the canvas draws with, so layout sizes match
        // the drawn glyphs.
        root->set_text_measurer(std::make_shared<engine::TextSystemMeasurer>(text));
        return root;
    }
    const engine::DrawData& draw(engine::SceneTree& tree, engine::GuiRoot& root) {
        // Layout runs before drawing so that changed texts are measured and placed first. The
        // returned frame belongs to the back end, which is why callers copy the positions out
        // before drawing again.
        root.update_layout();
        canvas.begin_frame({800, 600});
        drawer.draw(tree, canvas, {800, 600});
        backend.render(canvas.finish(), textures);
        return backend.last_frame();
    }
};

// Only positions are kept, so two screens with their own texture stores are compared by geometry
// alone.
std::vector<engine::Vec2> positions(const engine::DrawData& d) {
    std::vector<engine::Vec2> out;
    for (const engine::Vertex& v : d.vertices) out.push_back(v.position);
    return out;
}

} // namespace

TEST(LanguageSwitch, VisibleTextsChangeWithNothingElseTouched) {
    TestWorld world;
    test_support::TempDir tables;
    write(tables, "en.txt", "PLAY = Play\nGREETING = Hello {name}\nTITLE = [b]Upgrades[/b]\nQUIT = Quit\n");
    write(tables, "de.txt", "PLAY = Spielen\nGREETING = Hallo {name}\nTITLE = [b]Verbesserungen[/b]\n");
    world.translation.set_directory(tables.path());
    Settings& settings = world.services->settings();
    settings.switch_language("en");

    Screen screen;
    engine::GuiRoot* root = screen.add_root(*world.tree);
    auto* box = root->make_child<engine::VBoxContainer>();
    auto* play = box->make_child<engine::Label>();
    play->set_text_key("PLAY");
    auto* greet = box->make_child<engine::Button>();
    // The argument is kept with the key, so the switch must fill it in again: "Hallo {name}"
    // becomes "Hallo Ada".
    greet->set_text_key("GREETING", {{"name", "Ada"}});
    auto* title = box->make_child<engine::RichTextLabel>();
    title->set_fit_content(true);
    title->set_autowrap(false);
    // The function runs on the translated text, markup included, and again after a switch. That is
    // why the expected tags read [B] and [/B].
    title->set_text_key("TITLE", {}, shout);
    auto* quit = box->make_child<engine::Label>();
    quit->set_text_key("QUIT");  // German lacks it: English stays
    auto* plain = box->make_child<engine::Label>("v1.0");
    // Drawing in English first means sizes and glyphs are already worked out when the language
    // changes; anything left over from this pass would spoil the comparison below.
    const std::vector<engine::Vec2> english = positions(screen.draw(*world.tree, *root));

    settings.switch_language("de");
    const std::vector<engine::Vec2> german = positions(screen.draw(*world.tree, *root));

    EXPECT_EQ(play->get_text(), "Spielen");
    EXPECT_EQ(greet->get_text(), "Hallo Ada");
    EXPECT_EQ(title->get_text(), "[B]VERBESSERUNGEN[/B]");
    EXPECT_EQ(quit->get_text(), "Quit");
    EXPECT_EQ(plain->get_text(), "v1.0");
    EXPECT_NE(german, english);

    // The switched screen draws exactly as one built in German from the start.
    TestWorld fresh;
    fresh.translation.set_directory(tables.path());
    fresh.services->settings().switch_language("de");
    Screen reference;
    // The reference gets the same containers and widgets in the same order, but with literal
    // texts, so equal vertex lists mean equal layout.
    engine::GuiRoot* ref_root = reference.add_root(*fresh.tree);
    auto* ref_box = ref_root->make_child<engine::VBoxContainer>();
    ref_box->make_child<engine::Label>("Spielen");
    ref_box->make_child<engine::Button>("Hallo Ada");
    auto* ref_title = ref_box->make_child<engine::RichTextLabel>();
    ref_title->set_fit_content(true);
    ref_title->set_autowrap(false);
    ref_title->set_text("[B]VERBESSERUNGEN[/B]");
    ref_box->make_child<engine::Label>("Quit");
    ref_box->make_child<engine::Label>("v1.0");
    EXPECT_EQ(positions(reference.draw(*fresh.tree, *ref_root)), german);

    // A plain text set later drops the key: the next switch leaves it alone.
    play->set_text("Custom");
    settings.switch_language("en");
    EXPECT_EQ(play->get_text(), "Custom");
    // The button still has its key and follows the switch back, so only the label given a plain
    // text dropped out.
    EXPECT_EQ(greet->get_text(), "Hello Ada");
}

namespace {

// Notes the order nodes hear of a switch in; the first one adds a row then.
class Listener : public engine::Node {
public:
    Listener(std::string name, std::vector<std::string>& heard, bool add_row = false)
        : engine::Node(std::move(name)), heard_(heard), add_row_(add_row) {}

protected:
    void _translation_changed() override {
        heard_.push_back(get_name());
        // Adds a child while the notification is still travelling through the tree, which the walk
        // has to tolerate.
        if (add_row_) make_child<engine::Label>()->set_text_key("PLAY");
    }

private:
    std::vector<std::string>& heard_;
    bool add_row_;
};

} // namespace

TEST(LanguageSwitch, PanelsHearItParentsFirstAndMayRebuildRows) {
    TestWorld world;
    test_support::TempDir tables;
    write(tables, "en.txt", "PLAY = Play\n");
    write(tables, "fr.txt", "PLAY = Jouer\n");
    world.translation.set_directory(tables.path());
    std::vector<std::string> heard;
    // Both nodes append to the one list, so its contents give the order across the tree.
    auto* panel = world.tree->get_root()->make_child<Listener>("Panel", heard, true);
    panel->make_child<Listener>("Row", heard);
    engine::LogCapture log;
    world.services->settings().switch_language("fr");
    EXPECT_EQ(heard, (std::vector<std::string>{"Panel", "Row"}));
    // Row was added before the switch, so the new label is child 1. A second notification to the
    // panel would have made three children.
    ASSERT_EQ(panel->get_child_count(), 2);
    EXPECT_EQ(static_cast<engine::Label*>(panel->get_child(1))->get_text(), "Jouer");
    EXPECT_EQ(log.count(engine::LogLevel::ERROR), 0);
}
