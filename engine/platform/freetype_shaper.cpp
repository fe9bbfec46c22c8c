#include "engine/platform/freetype_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include "engine/core/log.h"

namespace engine {

namespace {

// The first slots follow FontWeight in order; the CJK slots are collections
// opened only when a language needs them. FreeType maps each file and reads
// what it uses: a face costs the pages of the glyphs drawn, not its file.
enum FileSlot {
    REGULAR, MEDIUM, SEMIBOLD, BOLD, EXTRA_BOLD, BLACK, FALLBACK_REGULAR, FALLBACK_BOLD,
    CJK_REGULAR, CJK_BOLD, SLOT_COUNT
};
constexpr int WEIGHT_SLOTS = CJK_REGULAR;

// Faces of the Noto CJK collections, by the language they draw shared characters for.
enum CjkFace : long { CJK_JAPANESE = 0, CJK_KOREAN = 1, CJK_SIMPLIFIED = 2, CJK_TRADITIONAL = 3 };


// Decodes one UTF-8 code point; malformed bytes read as U+FFFD, one byte at a time.
char32_t decode(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

bool is_ignorable(char32_t cp) {
    return cp < 0x20 || cp == 0x20 || cp == 0xA0 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) ||
           cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

// Whether `next` belongs to the cluster that ends in `prev`: combining marks,
// joiners and what they join, variation selectors, emoji modifiers and tags.
bool extends_cluster(char32_t prev, char32_t next) {
    if (prev == 0x200D || next == 0x200D) return true;
    if ((next >= 0xFE00 && next <= 0xFE0F) || (next >= 0xE0000 && next <= 0xE0FFF)) return true;
    if (next >= 0x1F3FB && next <= 0x1F3FF) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), hb_codepoint_t(next))) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

long cjk_face_for(std::string_view code) {
    auto starts = [&](std::string_view p) { return code.substr(0, p.size()) == p; };
    if (starts("ja")) return CJK_JAPANESE;
    if (starts("ko")) return CJK_KOREAN;
    if (starts("zh_TW") || starts("zh-TW") || starts("zh_HK") || starts("zh-HK") || starts("zh_MO") ||
        starts("zh-MO") || starts("zh-Hant") || starts("zh_Hant"))
        return CJK_TRADITIONAL;
    if (starts("zh")) return CJK_SIMPLIFIED;
    return CJK_JAPANESE;
}

bool is_cjk_language(std::string_view code) {
    return code.substr(0, 2) == "ja" || code.substr(0, 2) == "ko" || code.substr(0, 2) == "zh";
}

} // namespace

struct FreeTypeShaper::Impl {
    FT_Library library = nullptr;
    std::string paths[SLOT_COUNT]; // the file of each slot; empty where none loaded
    bool cjk_tried[2] = {};
    FT_Face probe[SLOT_COUNT] = {}; // unsized faces for coverage checks
    // One opened font (and its shaping font) serves every pixel size: each
    // size is a size object of its own that is switched in when used. A face
    // and a shaping font per size cost ~150 KB each, and damage numbers grow
    // through every size from 1 px up.
    struct Font {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        int hb_px = 0; // the size the shaping font was last told of
    };
    std::vector<Font> fonts;
    std::map<std::pair<int, long>, std::uint32_t> font_ids; // (slot, face in the collection) -> font
    struct Face {
        std::uint32_t font = 0;
        FT_Size size = nullptr;
        int px = 0;
    };
    std::vector<Face> faces;
    // (slot, face in the collection, pixel size) -> face id
    std::map<std::tuple<int, long, int>, std::uint32_t> ids;
    hb_buffer_t* buffer = nullptr;
    long cjk_face = CJK_JAPANESE;
    hb_language_t language = HB_LANGUAGE_INVALID;
    std::vector<char32_t> cluster;

    ~Impl() {
        for (Font& f : fonts) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft); // and every size made on it
        }
        for (FT_Face f : probe)
            if (f) FT_Done_Face(f);
        if (buffer) hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    int slot_for(FontWeight w, bool fallback) const {
        if (fallback) return w >= FontWeight::SEMIBOLD ? FALLBACK_BOLD : FALLBACK_REGULAR;
        return int(w) <= int(BLACK) ? int(w) : REGULAR;
    }
    static int cjk_slot_for(FontWeight w) { return w >= FontWeight::SEMIBOLD ? CJK_BOLD : CJK_REGULAR; }

    // The font in the collection at `index`, or the font of the slot.
    FT_Face open(int slot, long index) {
        const std::string& path = paths[slot];
        FT_Face f = nullptr;
        if (path.empty() || FT_New_Face(library, path.c_str(), slot >= WEIGHT_SLOTS ? index : 0, &f) != 0)
            return nullptr;
        return f;
    }

    // Opens a CJK collection once; a missing bold one borrows the regular file.
    void load_cjk(int slot) {
        int k = slot - WEIGHT_SLOTS;
        cjk_tried[k] = true;
        if (!library) return;
        if (k == 1 && paths[CJK_BOLD].empty()) paths[CJK_BOLD] = paths[CJK_REGULAR];
        if (paths[slot].empty()) return;
        auto started = std::chrono::steady_clock::now();
        probe[slot] = open(slot, cjk_face);
        if (!probe[slot] && k == 1 && paths[CJK_BOLD] != paths[CJK_REGULAR]) {
            log_warning("Fonts: cannot load " + paths[CJK_BOLD] + "; bold CJK text uses the regular weight");
            paths[CJK_BOLD] = paths[CJK_REGULAR];
            probe[slot] = open(slot, cjk_face);
        }
        if (!probe[slot]) {
            log_warning("Fonts: cannot load " + paths[slot] + "; Chinese, Japanese and Korean text will not show");
            return;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char line[160];
        std::snprintf(line, sizeof line, "Fonts: opened %s in %.1f ms", paths[slot].c_str(), ms);
        log_info(line);
    }

    // Coverage face of a slot; null when the slot has no font.
    FT_Face probe_for(int slot) {
        if (slot >= WEIGHT_SLOTS && !probe[slot] && !cjk_tried[slot - WEIGHT_SLOTS]) load_cjk(slot);
        return probe[slot];
    }

    bool has(int slot, char32_t cp) {
        FT_Face p = probe_for(slot);
        return p && FT_Get_Char_Index(p, FT_ULong(cp)) != 0;
    }

    // The font of a cluster: the first in the chain that has all its
    // characters, else the first that has its base, else the primary font
    // (which then shows its missing-glyph box).
    int pick(const int (&chain)[3], const std::vector<char32_t>& cps) {
        for (int slot : chain) {
            bool all = true;
            for (char32_t cp : cps)
                if (!is_ignorable(cp) && !has(slot, cp)) {
                    all = false;
                    break;
                }
            if (all) return slot;
        }
        for (int slot : chain)
            if (has(slot, cps.front())) return slot;
        return chain[0];
    }

    // Face id for a slot at a pixel size; UINT32_MAX when the slot has no font.
    std::uint32_t face(int slot, int px) {
        if (!probe_for(slot)) return UINT32_MAX;
        const long index = slot >= WEIGHT_SLOTS ? cjk_face : 0;
        auto key = std::make_tuple(slot, index, px);
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        std::uint32_t font_id;
        if (auto found = font_ids.find({slot, index}); found != font_ids.end()) {
            font_id = found->second;
        } else {
            Font font;
            font.ft = open(slot, index);
            if (!font.ft) return UINT32_MAX;
            fonts.push_back(font);
            font_id = std::uint32_t(fonts.size() - 1);
            font_ids[{slot, index}] = font_id;
        }
        Font& font = fonts[font_id];
        Face f;
        f.font = font_id;
        f.px = px;
        if (FT_New_Size(font.ft, &f.size) != 0 || FT_Activate_Size(f.size) != 0 ||
            FT_Set_Pixel_Sizes(font.ft, 0, FT_UInt(px)) != 0)
            return UINT32_MAX;
        faces.push_back(f);
        const std::uint32_t id = std::uint32_t(faces.size() - 1);
        ids[key] = id;
        if (!font.hb) {
            font.hb = hb_ft_font_create_referenced(font.ft);
            hb_ft_font_set_load_flags(font.hb, FT_LOAD_NO_HINTING);
            font.hb_px = px;
        }
        return id;
    }

    // The opened font of a face id, switched to the face's size.
    FT_Face sized(std::uint32_t id) {
        const Face& f = faces[id];
        FT_Face ft = fonts[f.font].ft;
        if (ft->size != f.size) FT_Activate_Size(f.size);
        return ft;
    }

    // The shaping font of a face id, told of the face's size.
    hb_font_t* shaping(std::uint32_t id) {
        sized(id);
        const Face& f = faces[id];
        Font& font = fonts[f.font];
        if (font.hb_px != f.px) {
            hb_ft_font_changed(font.hb);
            font.hb_px = f.px;
        }
        return font.hb;
    }
};

FreeTypeShaper::FontFiles FreeTypeShaper::default_files() {
    const std::string inter = "/usr/share/fonts/opentype/inter/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string noto = "/usr/share/fonts/opentype/noto/";
    return {inter + "Inter-Regular.otf",   inter + "Inter-Medium.otf", inter + "Inter-SemiBold.otf",
            inter + "Inter-Bold.otf",      inter + "Inter-ExtraBold.otf", inter + "Inter-Black.otf",
            dejavu + "DejaVuSans.ttf",     dejavu + "DejaVuSans-Bold.ttf",
            noto + "NotoSansCJK-Regular.ttc", noto + "NotoSansCJK-Bold.ttc"};
}

FreeTypeShaper::FreeTypeShaper(const FontFiles& files) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        log_error("Fonts: FreeType could not start");
        impl_->library = nullptr;
        return;
    }
    impl_->buffer = hb_buffer_create();
    impl_->paths[CJK_REGULAR] = files.cjk_regular;
    impl_->paths[CJK_BOLD] = files.cjk_bold;
    const std::string* given[WEIGHT_SLOTS] = {&files.regular,    &files.medium, &files.semibold,
                                              &files.bold,       &files.extra_bold, &files.black,
                                              &files.fallback_regular, &files.fallback_bold};
    for (int s = 0; s < WEIGHT_SLOTS; ++s) {
        if (given[s]->empty()) continue;
        impl_->paths[s] = *given[s];
        impl_->probe[s] = impl_->open(s, 0);
        if (!impl_->probe[s]) {
            log_warning("Fonts: cannot load " + *given[s]);
            impl_->paths[s].clear();
        }
    }
    // Missing weights borrow the nearest loaded file.
    const int borrow[WEIGHT_SLOTS][5] = {{FALLBACK_REGULAR, MEDIUM, BOLD, FALLBACK_BOLD, REGULAR},
                                         {REGULAR, SEMIBOLD, FALLBACK_REGULAR, BOLD, MEDIUM},
                                         {BOLD, MEDIUM, FALLBACK_BOLD, REGULAR, SEMIBOLD},
                                         {SEMIBOLD, EXTRA_BOLD, FALLBACK_BOLD, MEDIUM, REGULAR},
                                         {BLACK, BOLD, SEMIBOLD, FALLBACK_BOLD, REGULAR},
                                         {EXTRA_BOLD, BOLD, SEMIBOLD, FALLBACK_BOLD, REGULAR},
                                         {REGULAR, FALLBACK_BOLD, MEDIUM, BOLD, FALLBACK_REGULAR},
                                         {FALLBACK_REGULAR, BOLD, SEMIBOLD, REGULAR, FALLBACK_BOLD}};
    for (int s = 0; s < WEIGHT_SLOTS; ++s) {
        if (impl_->probe[s]) continue;
        for (int b : borrow[s])
            if (impl_->probe[b] && !impl_->paths[b].empty()) {
                impl_->paths[s] = impl_->paths[b];
                impl_->probe[s] = impl_->open(s, 0);
                break;
            }
    }
    if (!ok()) log_error("Fonts: no font could be loaded; text will not show");
}

FreeTypeShaper::~FreeTypeShaper() = default;

bool FreeTypeShaper::ok() const { return impl_->library && impl_->probe[REGULAR]; }

bool FreeTypeShaper::cjk_loaded() const { return impl_->probe[CJK_REGULAR] || impl_->probe[CJK_BOLD]; }

void FreeTypeShaper::set_language(std::string_view code) {
    impl_->cjk_face = cjk_face_for(code);
    std::string tag(code);
    std::replace(tag.begin(), tag.end(), '_', '-');
    impl_->language = tag.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(tag.c_str(), int(tag.size()));
    // A CJK language will need its collection on the next frame; open it now
    // rather than at the first glyph. Other languages open it only on demand.
    if (is_cjk_language(code)) impl_->probe_for(CJK_REGULAR);
}

static int pixel_size(float size) { return std::clamp(int(std::lround(size)), 1, 1024); }

FontMetrics FreeTypeShaper::metrics(FontWeight weight, float size) {
    std::uint32_t id = impl_->face(impl_->slot_for(weight, false), pixel_size(size));
    if (id == UINT32_MAX) return {};
    const FT_Size_Metrics& m = impl_->sized(id)->size->metrics;
    return {float(m.ascender) / 64.0f, float(-m.descender) / 64.0f, float(m.height) / 64.0f};
}

void FreeTypeShaper::shape(std::string_view utf8, FontWeight weight, float size, std::vector<ShapedGlyph>& out) {
    if (!ok() || utf8.empty()) return;
    const int px = pixel_size(size);
    const int primary = impl_->slot_for(weight, false);
    const int chain[3] = {primary, impl_->slot_for(weight, true), Impl::cjk_slot_for(weight)};

    // Runs of one font each, cut only between clusters.
    size_t i = 0, run_start = 0;
    int run_slot = primary;
    auto flush = [&](size_t end) {
        if (end <= run_start) return;
        std::uint32_t id = impl_->face(run_slot, px);
        if (id == UINT32_MAX) return;
        hb_buffer_t* buf = impl_->buffer;
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf8(buf, utf8.data(), int(utf8.size()), unsigned(run_start), int(end - run_start));
        if (impl_->language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buf, impl_->language);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(impl_->shaping(id), buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned g = 0; g < count; ++g)
            out.push_back({id, info[g].codepoint, float(pos[g].x_advance) / 64.0f,
                           Vec2{float(pos[g].x_offset) / 64.0f, -float(pos[g].y_offset) / 64.0f}, info[g].cluster});
    };
    std::vector<char32_t>& cps = impl_->cluster;
    while (i < utf8.size()) {
        const size_t at = i;
        cps.clear();
        cps.push_back(decode(utf8, i));
        while (i < utf8.size()) {
            size_t next = i;
            char32_t cp = decode(utf8, next);
            if (!extends_cluster(cps.back(), cp)) break;
            cps.push_back(cp);
            i = next;
        }
        // Spaces and joiners alone stay in the run they are in.
        bool blank = std::all_of(cps.begin(), cps.end(), is_ignorable);
        int slot = blank ? run_slot : impl_->pick(chain, cps);
        if (slot != run_slot) {
            flush(at);
            run_start = at;
            run_slot = slot;
        }
    }
    flush(utf8.size());
}

bool FreeTypeShaper::rasterize(std::uint32_t face, std::uint32_t glyph, GlyphBitmap& out) {
    if (face >= impl_->faces.size()) return false;
    FT_Face f = impl_->sized(face);
    if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return false;
    const FT_Bitmap& bm = f->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.bearing_x = f->glyph->bitmap_left;
    out.bearing_y = f->glyph->bitmap_top;
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        std::copy_n(bm.buffer + std::ptrdiff_t(y) * bm.pitch, out.width, out.coverage.begin() + std::ptrdiff_t(y) * out.width);
    return true;
}

bool FreeTypeShaper::outline(char32_t character, FontWeight weight, float size, GlyphOutline& out) {
    out = {};
    if (!ok()) return false;
    const int px = pixel_size(size);
    const int chain[3] = {impl_->slot_for(weight, false), impl_->slot_for(weight, true), Impl::cjk_slot_for(weight)};
    int slot = impl_->pick(chain, {character});
    std::uint32_t id = impl_->face(slot, px);
    if (id == UINT32_MAX) return false;
    FT_Face f = impl_->sized(id);
    FT_UInt index = FT_Get_Char_Index(f, FT_ULong(character));
    if (index == 0 || FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const FT_Outline& o = f->glyph->outline;
    out.advance = float(f->glyph->advance.x) / 64.0f;
    int start = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        std::vector<OutlinePoint> contour;
        for (int p = start; p <= o.contours[c]; ++p)
            contour.push_back({Vec2{float(o.points[p].x) / 64.0f, -float(o.points[p].y) / 64.0f},
                               FT_CURVE_TAG(o.tags[p]) == FT_CURVE_TAG_ON});
        start = o.contours[c] + 1;
        out.contours.push_back(std::move(contour));
    }
    return true;
}

} // namespace engine
