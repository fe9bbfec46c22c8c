// The pictures the game's markup puts into rich text exist once the game has
// installed them, and a rich text draws them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/text/text_system.h"
#include "entities/core/core.h"
#include "entities/tower/tower_options.h"
#include "entities/tower/towers.h"
#include "gameplay/enchant/enchants.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/shell/inline_pictures.h"
#include "utilities/string_utils.h"

using namespace engine;

namespace {

// Every picture name inside [img ...]NAME[/img] of the markup tables of both editions.
std::set<std::string> pictures_markup_names() {
    // A set, because one picture can be named by several tags and by both tables; each name is
    // then checked once.
    std::set<std::string> names;
    for (bool demo : {false, true}) {
        for (const auto& [tag, pair] : StringUtils::make_bbcodes(demo)) {
            // Start and end are joined so that an [img] opened in the one and closed in the other
            // is still seen whole.
            const std::string code = pair.start + pair.end;
            // The search resumes one character after the last hit, so a tag with several pictures
            // yields them all. In "[img]a/b[/img]" the hit is at 0, the ']' at 4 and the closing
            // tag at 8, so the name is the 3 characters from 5: "a/b".
            for (size_t at = code.find("[img"); at != std::string::npos; at = code.find("[img", at + 1)) {
                const size_t open_end = code.find(']', at);
                // Without a ']' this search starts at npos and finds nothing either, so both
                // results can be tested together afterwards.
                const size_t close = code.find("[/img]", open_end);
                if (open_end == std::string::npos || close == std::string::npos) continue;
                names.insert(code.substr(open_end + 1, close - open_end - 1));
            }
        }
    }
    return names;
}

// Whether any pixel of `region` is at least half opaque.
bool shows_something(const TextureStore& textures, const TextureRegion& region) {
    const TextureStore::Texture* t = textures.get(region.texture);
    // An unknown texture, or one that holds no pixels in memory, counts as showing nothing.
    if (!t || t->pixels.empty()) return false;
    // The region is given in fractions of its texture. On a texture 256 wide, x from 0.25 to 0.5
    // becomes columns 64 up to but not including 128.
    const int x0 = int(region.uv.position.x * float(t->width)), y0 = int(region.uv.position.y * float(t->height));
    const int x1 = int(region.uv.end().x * float(t->width)), y1 = int(region.uv.end().y * float(t->height));
    // Pixels are stored row by row at four bytes each, with alpha last: pixel (2, 1) of a texture
    // 8 wide has its alpha at (1 * 8 + 2) * 4 + 3 = 43.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (t->pixels[(size_t(y) * size_t(t->width) + size_t(x)) * 4 + 3] >= 128) return true;
    return false;
}

// Every icon the build point, tower and core menus name; each item draws its picture by name.
std::vector<std::string> option_list_icon_names() {
    std::vector<std::string> names = {TowerOptions::UPGRADE_ICON,      TowerOptions::ENCHANT_ICON,
                                      TowerOptions::STOP_FIRING_ICON,  TowerOptions::RESUME_FIRING_ICON,
                                      TowerOptions::DEMOLISH_ICON,     TowerOptions::EXPLODE_ICON,
                                      TowerOptions::CANCEL_ICON,       Core::HEAL_ICON,
                                      FloatingOptionItem::COST_ICON};
    Towers towers;
    for (TowerType type : Towers::CATALOGUE_ORDER) names.push_back(towers.get_row(type)->icon);
    // These kinds are listed by hand, so a new enchant kind is covered here once it is added to
    // the list.
    for (Enchants::Type kind : {Enchants::Type::EARTH, Enchants::Type::FIRE, Enchants::Type::ICE, Enchants::Type::LIGHT,
                                Enchants::Type::WIND})
        names.push_back(Enchants::get_artifact_option_icon(kind));
    return names;
}

}  // namespace

TEST(InlinePicturesTest, EveryPictureTheMarkupOrAnOptionListNamesExistsAndShowsSomething) {
    std::set<std::string> names = pictures_markup_names();
    // Checked before the menu icons are merged in: if the markup scan found nothing, the loop
    // below would still pass on the icons alone.
    ASSERT_GE(names.size(), 17u);
    for (const std::string& icon : option_list_icon_names()) names.insert(icon);
    TextureStore textures;
    InlinePictures::install(textures);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TextureRegion region = textures.find(name);
        // A missing picture ends the test here, since its region could not be read; a blank one is
        // reported and the loop goes on.
        ASSERT_TRUE(region.valid());
        EXPECT_TRUE(shows_something(textures, region));
    }
    // Each picture shows at its own size where markup names none, though drawn finer.
    for (const InlinePictures::Entry& e : InlinePictures::entries()) EXPECT_EQ(textures.find(e.name).size, e.shown_size) << e.name;
}

TEST(InlinePicturesTest, EveryIconTagLaysOutWithoutAWarningAndACoinDrawsAsAPicture) {
    FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    TextureStore textures;
    // The pictures must be in the store before any layout is built, because markup refers to them
    // by name.
    InlinePictures::install(textures);
    TextSystem text(shaper, textures);
    TextStyle style;
    style.font_size = 32;
    {
        // The capture lives in its own block, so the warning check covers the icon tags and not
        // the coin text further down.
        LogCapture log;
        for (const auto& [tag, pair] : StringUtils::bbcodes()) {
            if (pair.start.find("[img") == std::string::npos) continue;
            SCOPED_TRACE(tag);
            const TextLayout layout = text.build(RichText::parse(StringUtils::format_bbcode("[" + tag + "]")), style);
            EXPECT_FALSE(layout.quads().empty());
        }
        // This runs after the loop, outside the trace, so a failure here does not say which tag
        // caused it.
        EXPECT_FALSE(log.contains("no picture named"));
    }

    const TextureRegion gem = textures.find("entities/gem/sprites/gem");
    const TextLayout layout = text.build(RichText::parse(StringUtils::format_bbcode("5 [coin_icon]gems")), style);
    int gem_quads = 0;
    for (const TextQuad& q : layout.quads()) {
        // Both texture and uv must match: other pictures can share the gem's atlas page, so the
        // texture alone would not identify it.
        if (q.region.texture != gem.texture || !(q.region.uv == gem.uv)) continue;
        ++gem_quads;
        EXPECT_EQ(q.rect.size, Vec2(32, 32));  // the gem's own size: [coin_icon] names none
    }
    EXPECT_EQ(gem_quads, 1);
    // And it reaches the frame as a textured draw of the gem's atlas page.
    Canvas canvas(textures, &text);
    canvas.begin_frame({400, 100});
    canvas.draw_text(layout, {10, 10});
    const DrawData& frame = canvas.finish();
    bool drawn = false;
    // Six indices are two triangles, the least that one textured quad needs.
    for (const DrawPass& pass : frame.passes)
        for (const DrawBatch& batch : pass.batches) drawn |= batch.texture == gem.texture && batch.index_count >= 6;
    EXPECT_TRUE(drawn);
}
