/*
 * Draws the small pictures used in rich text and option lists from vector shapes and registers
 * them as named textures. One static table pairs a name and a shown size with a painter, a
 * function that fills a canvas of a given size. entries lists the table without the painters,
 * while install runs them through the rasterizer at DETAIL times the shown size.
 * install_with_icons_folder then adds picture files from disk. A new picture therefore needs just
 * one more table row.
 */
#include "ui/shell/inline_pictures.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/io/content_folder.h"
#include "engine/render/image.h"
#include "engine/render/canvas.h"
#include "engine/render/picture_rasterizer.h"
#include "engine/render/texture_store.h"
#include "ui/color_utils.h"
#include "ui/hud/hud_icon.h"
#include "ui/icon_glyphs.h"
#include "ui/project_colors.h"
#include "ui/token_glyph.h"
#include "utilities/shapes.h"
#include "utilities/tokens.h"

using engine::Canvas;
using engine::Color;
using engine::Vec2;

namespace {

// Pictures are drawn this many times finer than they show, so they stay sharp
// on windows larger than the design size.
constexpr float DETAIL = 2.0f;
// Points per pixel and axis that smooth the edges.
constexpr int SAMPLES = 3;

using Painter = std::function<void(Canvas&, Vec2 size)>;

// One row of the table. The name is a view, so it must point at text that lives as long as the
// program, as the literals below do. The painter is handed the enlarged size, not shown_size, and
// should take its measures from that.
struct Picture {
    std::string_view name;
    Vec2 shown_size;
    Painter paint;
};

const Color WHITE{1, 1, 1, 1};

Painter token(Tokens::Types type) {
    // The type is captured by value because the painter is kept in the table long after this call
    // has returned.
    return [type](Canvas& canvas, Vec2 size) { TokenGlyph::draw(canvas, type, size); };
}

Painter glyph(IconGlyphs::Glyph g, Color color) {
    return [g, color](Canvas& canvas, Vec2 size) {
        // The glyph is centred and takes nine tenths of the shorter side, which leaves a margin at
        // the edges. A 48 by 48 picture is drawn at 96 by 96, so its glyph is 86.4 across around
        // the point 48, 48.
        IconGlyphs::draw(canvas, g, size * 0.5f, std::min(size.x, size.y) * 0.9f, color);
    };
}

// The heads-up display's gem: the picture of gems everywhere in the level.
void gem(Canvas& canvas, Vec2 size) {
    // The icon is a local object used just for its drawing code. It is in no scene, so its size
    // and colour are set by hand and _draw is called directly.
    HudIcon icon(HudIcon::Shape::GEM, size);
    icon.set_size(size);
    icon.set_color(ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    icon._draw(canvas);
}

// An enemy's body as the level draws it, a disc with a darker rim, in white
// for the markup's tint.
void enemy(Canvas& canvas, Vec2 size) {
    const float r = std::min(size.x, size.y) * 0.45f;
    // The rim is the larger disc showing from behind the smaller one, so the order of the two
    // calls matters. At a drawn size of 96 the radii are 43.2 and 34.56, which leaves a rim 8.64
    // wide.
    canvas.draw_circle(size * 0.5f, r, ColorUtils::darkened_hue_shift(WHITE, 0.4), 48);
    canvas.draw_circle(size * 0.5f, r * 0.8f, WHITE, 48);
}

// An arrow pointing right, wider than high: "before → after".
void inline_arrow(Canvas& canvas, Vec2 size) {
    const float w = size.x, h = size.y;
    // The shaft runs to 0.6 of the width while the head begins at 0.52, so they overlap and no gap
    // shows between them. Drawn at 64 by 48, the shaft ends at 38.4 and the head starts at 33.28.
    const std::vector<Vec2> shaft = {{w * 0.08f, h * 0.4f}, {w * 0.6f, h * 0.4f}, {w * 0.6f, h * 0.6f}, {w * 0.08f, h * 0.6f}};
    const std::vector<Vec2> head = {{w * 0.52f, h * 0.12f}, {w * 0.94f, h * 0.5f}, {w * 0.52f, h * 0.88f}};
    canvas.draw_polygon(shaft, ProjectColors::FOREGROUND);
    canvas.draw_polygon(head, ProjectColors::FOREGROUND);
}

// A mouse with one of its two buttons filled.
Painter mouse(bool left) {
    return [left](Canvas& canvas, Vec2 size) {
        const float s = std::min(size.x, size.y);
        const Vec2 c = size * 0.5f;
        const float bw = s * 0.56f, bh = s * 0.84f, line = s * 0.07f;
        const Color color = ProjectColors::FOREGROUND;
        std::vector<Vec2> body = Shapes::rounded_rectangle(bw, bh, bw * 0.45f, 12);
        // The outline comes centred on the origin and is moved to the middle of the picture.
        for (Vec2& p : body) p = p + c;
        const float top = c.y - bh * 0.5f, split = c.y - bh * 0.08f;
        const float side = left ? c.x - bw * 0.5f : c.x + bw * 0.5f;
        // The pressed button: the part of the body above the split on its side.
        std::vector<Vec2> button = {{c.x, split}, {c.x, top}, {side, split}};
        // The y axis points down, so a smaller y is higher up. The outline points on the chosen
        // side bring in the rounded corner; the three points already in the list close the shape
        // along the middle and the split.
        for (Vec2 p : body)
            if (p.y < split && (left ? p.x < c.x : p.x > c.x)) button.push_back(p);
        Vec2 mid;
        for (Vec2 p : button) mid = mid + p;
        mid = mid * (1.0f / float(button.size()));
        // The points were gathered in mixed order, and a polygon needs them in order around its
        // edge. Sorting by the angle about their mean gives that, because the shape is convex and
        // the mean lies inside it.
        std::sort(button.begin(), button.end(), [mid](Vec2 a, Vec2 b) {
            return std::atan2(a.y - mid.y, a.x - mid.x) < std::atan2(b.y - mid.y, b.x - mid.x);
        });
        canvas.draw_polygon(button, color);
        engine::LineStyle style;
        style.width = line;
        style.closed = true;
        canvas.draw_polyline(body, color, style);
        canvas.draw_line({c.x, top}, {c.x, split}, color, line);
        canvas.draw_line({c.x - bw * 0.5f, split}, {c.x + bw * 0.5f, split}, color, line);
    };
}

// An open tray with an arrow into it (import) or out of it (export).
Painter tray(bool into) {
    return [into](Canvas& canvas, Vec2 size) {
        const float s = std::min(size.x, size.y);
        // Offset of the largest centred square, so that the helper below can take coordinates from
        // 0 to 1.
        const Vec2 o = (size - Vec2{s, s}) * 0.5f;
        auto at = [&](float x, float y) { return o + Vec2{x * s, y * s}; };
        const Color color = ProjectColors::FOREGROUND;
        const std::vector<Vec2> base = {at(0.12f, 0.55f), at(0.12f, 0.88f), at(0.88f, 0.88f), at(0.88f, 0.55f)};
        engine::LineStyle style;
        style.width = s * 0.09f;
        canvas.draw_polyline(base, color, style);
        // With y pointing down, import has its tail at 0.1, its neck at 0.44 and its tip at 0.66,
        // down in the tray. Export has its tail at 0.66, its neck at 0.32 and its tip at 0.1,
        // above it. The neck is where the line ends and the head begins.
        const float tip = into ? 0.66f : 0.1f, tail = into ? 0.1f : 0.66f;
        const float neck = into ? tip - 0.22f : tip + 0.22f;
        canvas.draw_line(at(0.5f, tail), at(0.5f, neck), color, s * 0.1f);
        canvas.draw_polygon(std::vector<Vec2>{at(0.3f, neck), at(0.5f, tip), at(0.7f, neck)}, color);
    };
}

// Two upright bars: stop firing.
void pause_bars(Canvas& canvas, Vec2 size) {
    const float s = std::min(size.x, size.y);
    const Vec2 o = (size - Vec2{s, s}) * 0.5f;
    // The bars cover 0.26 to 0.42 and 0.58 to 0.74 of the square, so they stand evenly about its
    // middle.
    for (float x : {0.26f, 0.58f}) canvas.draw_rect({o + Vec2{x * s, 0.18f * s}, Vec2{0.16f * s, 0.64f * s}}, WHITE);
}

const std::vector<Picture>& pictures() {
    using T = Tokens::Types;
    using G = IconGlyphs::Glyph;
    // Built on the first call and shared from then on. Names are registered exactly as written,
    // some with an ending and some without, so a row's name must match what is asked for to the
    // letter. Rows may share a painter, as the three enemies do.
    static const std::vector<Picture> table = {
        {"gameplay/upgrade_tree/sprites/artifact_unlock_icon", {48, 48}, token(T::ARTIFACT)},
        {"ui/sprites/inline_arrow", {32, 24}, inline_arrow},
        {"entities/gem/sprites/gem", {32, 32}, gem},
        {"entities/token/sprites/basic_token", {40, 40}, token(T::BASIC)},
        {"entities/token/sprites/advanced_token", {40, 40}, token(T::ADVANCED)},
        {"entities/token/sprites/time_token", {40, 40}, token(T::TIME)},
        {"entities/token/sprites/star_token", {40, 40}, token(T::STAR)},
        {"entities/token/sprites/challenge_token", {48, 48}, token(T::CHALLENGE)},
        {"entities/enemy/sprites/grunt", {48, 48}, enemy},
        {"entities/enemy/sprites/runner_right", {48, 48}, enemy},
        {"entities/enemy/sprites/leaper", {48, 48}, enemy},
        {"entities/core/sprites/core", {48, 48}, glyph(G::CORE, WHITE)},
        {"entities/tower/sprites/upgrade_icon", {32, 32}, glyph(G::UP_ARROW, ProjectColors::HIGHLIGHTED_FOREGROUND)},
        {"ui/sprites/left_click", {32, 32}, mouse(true)},
        {"ui/sprites/right_click", {32, 32}, mouse(false)},
        {"ui/main_menu/sprites/import", {48, 48}, tray(true)},
        {"ui/main_menu/sprites/export", {48, 48}, tray(false)},
        // The option lists' icons (build points, towers, the core), in white for the item's tint.
        {"entities/tower/arrow_tower/sprites/icon.png", {48, 48}, glyph(G::ARROW, WHITE)},
        {"entities/tower/slow_tower/sprites/icon.png", {48, 48}, glyph(G::PULSE, WHITE)},
        {"entities/tower/bank_tower/sprites/icon.png", {48, 48}, glyph(G::COIN, WHITE)},
        {"entities/tower/lightning_tower/sprites/icon.png", {48, 48}, glyph(G::BOLT, WHITE)},
        {"entities/tower/fire_tower/sprites/icon.png", {48, 48}, glyph(G::FLAME, WHITE)},
        {"entities/tower/tower/sprites/upgrade_icon.png", {48, 48}, glyph(G::UP_ARROW, WHITE)},
        {"entities/tower/tower/sprites/demolish_icon.png", {48, 48}, glyph(G::HAMMER, WHITE)},
        {"gameplay/upgrade_tree/sprites/explosion_icon.png", {48, 48}, glyph(G::BURST, WHITE)},
        {"gameplay/level/sprites/play_icon.png", {48, 48}, glyph(G::PLAY, WHITE)},
        {"ui/sprites/pause.png", {48, 48}, pause_bars},
        {"ui/sprites/close.png", {48, 48}, glyph(G::CROSS, WHITE)},
        {"gameplay/upgrade_tree/sprites/heal_icon", {48, 48}, glyph(G::HEART, WHITE)},
        {"entities/artifact/sprites/artifact_option_icon.png", {48, 48}, glyph(G::ORB, WHITE)},
        {"entities/artifact/sprites/earth_artifact_option_icon.png", {48, 48}, glyph(G::LEAF, WHITE)},
        {"entities/artifact/sprites/fire_artifact_option_icon.png", {48, 48}, glyph(G::FLAME, WHITE)},
        {"entities/artifact/sprites/ice_artifact_option_icon.png", {48, 48}, glyph(G::SNOWFLAKE, WHITE)},
        {"entities/artifact/sprites/light_artifact_option_icon.png", {48, 48}, glyph(G::SUN, WHITE)},
        {"entities/artifact/sprites/wind_artifact_option_icon.png", {48, 48}, glyph(G::WIND, WHITE)},
    };
    return table;
}

} // namespace

const std::vector<InlinePictures::Entry>& InlinePictures::entries() {
    // Copied from the table once, so names and sizes can't drift apart from what install
    // registers. The views stay valid because they point at the table's literals.
    static const std::vector<Entry> list = [] {
        std::vector<Entry> out;
        for (const Picture& p : pictures()) out.push_back({p.name, p.shown_size});
        return out;
    }();
    return list;
}

void InlinePictures::install(engine::TextureStore& textures) {
    for (const Picture& p : pictures()) {
        // A picture shown at 32 by 24 is painted on 64 by 48 pixels but registered with its shown
        // size, so the extra pixels add sharpness and not room in the text.
        const Vec2 drawn = p.shown_size * DETAIL;
        const engine::Vec2i pixels{int(std::lround(drawn.x)), int(std::lround(drawn.y))};
        engine::Image image = engine::PictureRasterizer::draw(pixels, [&](Canvas& canvas) { p.paint(canvas, drawn); }, SAMPLES);
        textures.add_named(p.name, image, p.shown_size);
    }
}

void InlinePictures::install_with_icons_folder(engine::TextureStore& textures, PictureReader read) {
    install(textures);
    std::error_code ec;
    const std::filesystem::path dir = engine::ContentFolder::path() / "icons";
    // With the error code passed in, a folder that is missing or can't be opened gives an empty
    // loop instead of an exception, and the drawn pictures remain.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& path = entry.path();
        // The ending is compared exactly, so a file ending in ".PNG" is passed over as well.
        if (path.extension() != ".png" || path.stem() == "window_icon") continue;
        engine::Image image;
        // A file named sword.png is registered as "sword". With no reader, or when a file can't be
        // read, that picture is left out and the loop goes on. No shown size is given for these.
        if (read && read(path.string(), image)) textures.add_named(path.stem().string(), image);
    }
}
