/*
 * Wraps styled text into lines and places glyph and image quads in two passes. The first cuts the
 * spans into tokens, shapes the chunks and collects them in a pending word, which place_word moves
 * as a whole onto the current line or a new one. The second pass runs once the lines are complete,
 * because a later word can still raise a line's ascent or height; it sets baselines and alignment
 * and emits the quads. A word may run across several spans, so a change of style is not in itself
 * a place to wrap.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::string_view WORD_JOINER_UTF8 = "\xE2\x81\xA0";

// SPACE and BREAK both allow a wrap, but only SPACE has a width; NEWLINE forces one.
enum class TokenKind { CHUNK, SPACE, NEWLINE, IMAGE, BREAK };

// Chinese and Japanese have no spaces: a line may break between any two
// ideographs or kana, except before closing marks and after opening ones.
// Korean keeps to its spaces.
bool breaks_around(char32_t c) {
    // The ranges are CJK punctuation with kana, ideograph extension A, the unified ideographs, the
    // compatibility ideographs and the fullwidth forms. Hangul syllables, from U+AC00, lie in none
    // of them.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}

// Besides closing punctuation the list holds small kana and repeat marks, which belong to the
// character before them.
bool no_break_before(char32_t c) {
    static constexpr std::u32string_view CLOSING =
        U"、。，．・：；？！ー）」』】〕〉》〙〗ゃゅょっぁぃぅぇぉゎァィゥェォャュョッヮヵヶ々ゝゞヽヾ〜～…）］｝，．：；！？";
    return CLOSING.find(c) != std::u32string_view::npos;
}

bool no_break_after(char32_t c) {
    static constexpr std::u32string_view OPENING = U"（「『【〔〈《〘〖［｛";
    return OPENING.find(c) != std::u32string_view::npos;
}

// The code point starting at byte `i` (0 for a continuation or malformed byte).
char32_t code_point_at(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c;
    // The lead byte gives the length. For E3 81 82, E3 >> 4 is 14, so three bytes are read: 3,
    // then (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 = U+3042. A sequence cut off by the end of
    // the string gives 0.
    int len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) return 0;
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    return cp;
}

// The text is a view into the RichText's own strings, so the tokens must not outlive it.
struct Token {
    TokenKind kind;
    size_t span;
    std::string_view text; // CHUNK and SPACE
};

// Cuts spans into unbreakable chunks and the break points between them.
std::vector<Token> tokenize(const RichText& text) {
    std::vector<Token> out;
    const auto& spans = text.spans();
    for (size_t si = 0; si < spans.size(); ++si) {
        const TextSpan& s = spans[si];
        if (s.is_image) {
            out.push_back({TokenKind::IMAGE, si, {}});
            continue;
        }
        std::string_view t = s.text;
        size_t start = 0;
        // Emits the bytes from start to end, if there are any, but does not move start; callers
        // that go on scanning set it themselves.
        auto flush = [&](size_t end) {
            if (end > start) {
                // A chunk that directly follows another (across spans) stays glued to it.
                out.push_back({TokenKind::CHUNK, si, t.substr(start, end - start)});
            }
        };
        // Starts at 0 in each span, so no BREAK is put at the seam between two spans.
        char32_t previous = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                char32_t cp = code_point_at(t, i);
                // For 日本。 a BREAK goes between 日 and 本 but not before the closing mark, giving the
                // chunks 日 and 本。 Plain spaces and line feeds are left out because they get tokens
                // of their own below.
                if (i > start && previous != 0 && cp != 0 && (breaks_around(previous) || breaks_around(cp)) &&
                    previous != 0x2060 && cp != 0x2060 && previous != ' ' && cp != ' ' && previous != '\n' &&
                    cp != '\n' && !no_break_before(cp) && !no_break_after(previous)) {
                    flush(i);
                    out.push_back({TokenKind::BREAK, si, {}});
                    start = i;
                }
                previous = cp;
            }
            if (c == '\n') {
                flush(i);
                out.push_back({TokenKind::NEWLINE, si, {}});
                start = i + 1;
            } else if (c == ' ') {
                bool joined = t.substr(0, i).ends_with(WORD_JOINER_UTF8) ||
                              t.substr(i + 1).starts_with(WORD_JOINER_UTF8);
                // The space stays inside the chunk and is shaped with it, so no wrap can happen
                // there.
                if (joined) continue;
                flush(i);
                out.push_back({TokenKind::SPACE, si, t.substr(i, 1)});
                start = i + 1;
            }
        }
        flush(t.size());
    }
    return out;
}

// x is measured from the start of the word until place_word adds the line's width; the alignment
// shift is added only when quads are made.
struct Placed {
    bool image = false;
    size_t span = 0;
    float x = 0.0f;
    std::vector<ShapedGlyph> glyphs; // text
    Vec2 image_size;                 // image
    TextureRegion region;
};

struct LineBuild {
    std::vector<Placed> items;
    std::string text;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_height = 0.0f;
};

} // namespace

TextLayout TextLayout::build(const RichText& text, const TextStyle& style, float max_width, TextShaper& shaper,
                             GlyphCache* glyphs, const TextureStore* images) {
    TextLayout layout;
    const auto& spans = text.spans();
    auto span_size = [&](size_t si) {
        float fs = spans[si].font_size > 0.0f ? spans[si].font_size : style.font_size;
        // The floor of 1 keeps a zero or negative style size from reaching the shaper.
        return std::max(fs, 1.0f);
    };
    auto span_weight = [&](size_t si) { return spans[si].bold ? style.bold_weight : style.weight; };

    std::vector<Token> tokens = tokenize(text);
    // Starting with one line means that empty text still yields a line with a height.
    std::vector<LineBuild> lines(1);
    const FontMetrics base = shaper.metrics(style.weight, std::max(style.font_size, 1.0f));

    auto use_metrics = [&](LineBuild& line, const FontMetrics& m) {
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
        line.line_height = std::max(line.line_height, m.line_height);
    };

    // A word is the run of chunks and images between two break points.
    struct Word {
        std::vector<Placed> items;
        std::string text;
        float width = 0.0f;
        std::vector<FontMetrics> metrics;
        std::vector<std::pair<float, float>> image_extents; // above, below the baseline
    };
    // Width of the spaces since the last placed word. It is added only when another word joins the
    // same line, so spaces at a wrap or at the start of a line take no room.
    float pending_space = 0.0f;
    std::string pending_space_text;
    std::unordered_set<std::string> missing_images;

    auto place_word = [&](Word& w) {
        // Returns before pending_space is cleared, so that the widths of several spaces in a row
        // add up.
        if (w.items.empty()) return;
        LineBuild* line = &lines.back();
        // With a limit of 100, a line at 60 and a space of 10, a word of 30 still fits and one of
        // 31 wraps. On an empty line any word is accepted, so one wider than the limit overflows
        // instead of leaving a blank line above it.
        bool fits = max_width <= 0.0f || line->items.empty() || line->width + pending_space + w.width <= max_width;
        if (!fits) {
            lines.emplace_back();
            line = &lines.back();
        } else if (!line->items.empty()) {
            line->width += pending_space;
            line->text += pending_space_text;
        }
        pending_space = 0.0f;
        pending_space_text.clear();
        for (Placed& p : w.items) {
            // The line's width must stay fixed during this loop: with the line at 70, chunks at 0
            // and 12 within the word land at 70 and 82.
            p.x += line->width;
            line->items.push_back(std::move(p));
        }
        line->width += w.width;
        line->text += w.text;
        for (const FontMetrics& m : w.metrics) use_metrics(*line, m);
        for (auto [above, below] : w.image_extents) {
            line->ascent = std::max(line->ascent, above);
            line->descent = std::max(line->descent, below);
            line->line_height = std::max(line->line_height, above + below);
        }
        w = Word{};
    };

    Word word;
    std::vector<ShapedGlyph> shaped;
    for (const Token& tok : tokens) {
        switch (tok.kind) {
        case TokenKind::CHUNK: {
            shaped.clear();
            float size = span_size(tok.span);
            shaper.shape(tok.text, span_weight(tok.span), size, shaped);
            Placed p;
            p.span = tok.span;
            // The chunk is only appended to the word here, since the next token may be glued to
            // it; a space, break, line feed or the end of the text places the word.
            p.x = word.width;
            float adv = 0.0f;
            for (const ShapedGlyph& g : shaped) adv += g.advance;
            p.glyphs = shaped;
            word.items.push_back(std::move(p));
            word.width += adv;
            word.text += tok.text;
            word.metrics.push_back(shaper.metrics(span_weight(tok.span), size));
            break;
        }
        case TokenKind::IMAGE: {
            const TextSpan& s = spans[tok.span];
            TextureRegion region = images ? images->find(s.text) : TextureRegion{};
            // The set limits the warning to one per picture name in each build.
            if (!region.valid() && missing_images.insert(s.text).second)
                log_warning("Text: no picture named '" + s.text + "'");
            Vec2 natural = region.valid() ? region.size : Vec2{};
            Vec2 sz{s.image_width, s.image_height};
            // A missing side follows the picture's proportions: for a 200x100 picture, width 64
            // gives height 32. If the picture is unknown, the one given side makes a square.
            if (sz.x <= 0.0f && sz.y <= 0.0f) sz = natural;
            else if (sz.y <= 0.0f) sz.y = natural.x > 0.0f ? sz.x * natural.y / natural.x : sz.x;
            else if (sz.x <= 0.0f) sz.x = natural.y > 0.0f ? sz.y * natural.x / natural.y : sz.y;
            Placed p;
            p.image = true;
            p.span = tok.span;
            p.x = word.width;
            p.image_size = sz;
            p.region = region;
            word.items.push_back(std::move(p));
            word.width += sz.x;
            word.text += "\xEF\xBF\xBC";
            FontMetrics m = shaper.metrics(span_weight(tok.span), span_size(tok.span));
            // Half the text's height as seen from the baseline, where pictures are centred. With
            // ascent 24 and descent 8 it is 8, so a picture 40 high reaches 28 above the baseline
            // and 12 below.
            float mid = (m.ascent - m.descent) * 0.5f;
            word.image_extents.push_back({mid + sz.y * 0.5f, sz.y * 0.5f - mid});
            // Text metrics count as well, so a small picture alone on a line does not make the
            // line lower than text.
            word.metrics.push_back(m);
            break;
        }
        case TokenKind::SPACE: {
            // The word must be placed first: it uses up the spaces before it, while this space
            // comes after it.
            place_word(word);
            shaped.clear();
            shaper.shape(" ", span_weight(tok.span), span_size(tok.span), shaped);
            for (const ShapedGlyph& g : shaped) pending_space += g.advance;
            pending_space_text += ' ';
            break;
        }
        case TokenKind::BREAK:
            place_word(word);
            break;
        case TokenKind::NEWLINE:
            place_word(word);
            // Spaces before a line feed are dropped, not carried to the next line.
            pending_space = 0.0f;
            pending_space_text.clear();
            lines.emplace_back();
            break;
        }
    }
    // No token follows the last word to place it.
    place_word(word);

    // Vertical placement, then quads.
    float y = 0.0f;
    float widest = 0.0f;
    for (LineBuild& line : lines) {
        // A line without content, such as the one between two line feeds, takes the height of the
        // base style.
        if (line.line_height <= 0.0f) use_metrics(line, base);
        widest = std::max(widest, line.width);
    }
    // Without a wrap width, lines are centred or right-aligned against the widest one.
    const float align_width = max_width > 0.0f ? max_width : widest;
    for (LineBuild& line : lines) {
        float height = std::max(line.line_height, line.ascent + line.descent) * style.line_spacing;
        // Spare height is split evenly above and below the text. Ascent 24, descent 8 and line
        // height 40 leave 8, so the baseline is at y + 4 + 24. A small line_spacing can make the
        // height less than the text; the extra is then 0 and neighbouring lines may overlap.
        float extra = std::max(0.0f, height - (line.ascent + line.descent));
        float baseline = std::round(y + extra * 0.5f + line.ascent);
        float shift = 0.0f;
        if (style.align == TextAlign::CENTER) shift = std::round((align_width - line.width) * 0.5f);
        else if (style.align == TextAlign::RIGHT) shift = std::round(align_width - line.width);
        for (const Placed& p : line.items) {
            const TextSpan& s = spans[p.span];
            if (p.image) {
                if (!p.region.valid()) continue;
                // Uses the same metrics as when the word was built, so the picture matches the
                // room its line reserved.
                FontMetrics m = shaper.metrics(span_weight(p.span), span_size(p.span));
                float mid = baseline - (m.ascent - m.descent) * 0.5f;
                Rect2 r(std::round(shift + p.x), std::round(mid - p.image_size.y * 0.5f), p.image_size.x,
                        p.image_size.y);
                layout.quads_.push_back({r, p.region, s.image_tint});
                continue;
            }
            if (!glyphs) continue;
            Color color = s.has_color ? s.color : style.color;
            float pen = shift + p.x;
            for (const ShapedGlyph& g : p.glyphs) {
                const GlyphCache::Glyph& cg = glyphs->get(g.face, g.glyph);
                if (cg.region.valid()) {
                    // Only the quad is rounded to whole pixels. The pen keeps its fraction, so
                    // rounding errors do not add up along the line.
                    Vec2 pos{std::round(pen + g.offset.x + cg.bearing.x), std::round(baseline + g.offset.y + cg.bearing.y)};
                    layout.quads_.push_back({Rect2(pos, cg.region.size), cg.region, color});
                }
                // Blank glyphs move the pen too, although they have no quad.
                pen += g.advance;
            }
        }
        layout.lines_.push_back({std::move(line.text), line.width, y, baseline, height});
        // y stays unrounded for the same reason; only the baseline is snapped.
        y += height;
    }
    layout.size_ = {widest, y};
    return layout;
}

} // namespace engine
