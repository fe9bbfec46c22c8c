#include "engine/platform/freetype_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include "engine/core/log.h"

namespace engine {

namespace {

// The first slots follow FontWeight in order.
enum FileSlot { REGULAR, MEDIUM, SEMIBOLD, BOLD, EXTRA_BOLD, BLACK, FALLBACK_REGULAR, FALLBACK_BOLD, SLOT_COUNT };

bool read_file(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    // One read of the whole file: a font is read at every start.
    out.resize(std::size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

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
           cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F);
}

} // namespace

struct FreeTypeShaper::Impl {
    FT_Library library = nullptr;
    std::vector<unsigned char> data[SLOT_COUNT];
    FT_Face probe[SLOT_COUNT] = {}; // unsized faces for coverage checks
    struct Face {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
    };
    std::vector<Face> faces;
    std::map<std::pair<int, int>, std::uint32_t> ids;
    hb_buffer_t* buffer = nullptr;

    ~Impl() {
        for (Face& f : faces) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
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

    // Face id for a slot at a pixel size; UINT32_MAX when the slot has no font.
    std::uint32_t face(int slot, int px) {
        if (!probe[slot]) return UINT32_MAX;
        auto key = std::make_pair(slot, px);
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        Face f;
        if (FT_New_Memory_Face(library, data[slot].data(), FT_Long(data[slot].size()), 0, &f.ft) != 0) return UINT32_MAX;
        FT_Set_Pixel_Sizes(f.ft, 0, FT_UInt(px));
        f.hb = hb_ft_font_create_referenced(f.ft);
        hb_ft_font_set_load_flags(f.hb, FT_LOAD_NO_HINTING);
        faces.push_back(f);
        std::uint32_t id = std::uint32_t(faces.size() - 1);
        ids[key] = id;
        return id;
    }
};

FreeTypeShaper::FontFiles FreeTypeShaper::default_files() {
    const std::string inter = "/usr/share/fonts/opentype/inter/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    return {inter + "Inter-Regular.otf",   inter + "Inter-Medium.otf", inter + "Inter-SemiBold.otf",
            inter + "Inter-Bold.otf",      inter + "Inter-ExtraBold.otf", inter + "Inter-Black.otf",
            dejavu + "DejaVuSans.ttf",     dejavu + "DejaVuSans-Bold.ttf"};
}

FreeTypeShaper::FreeTypeShaper(const FontFiles& files) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        log_error("Fonts: FreeType could not start");
        impl_->library = nullptr;
        return;
    }
    impl_->buffer = hb_buffer_create();
    const std::string* paths[SLOT_COUNT] = {&files.regular,    &files.medium, &files.semibold,
                                            &files.bold,       &files.extra_bold, &files.black,
                                            &files.fallback_regular, &files.fallback_bold};
    for (int s = 0; s < SLOT_COUNT; ++s) {
        if (paths[s]->empty()) continue;
        if (!read_file(*paths[s], impl_->data[s]) ||
            FT_New_Memory_Face(impl_->library, impl_->data[s].data(), FT_Long(impl_->data[s].size()), 0,
                               &impl_->probe[s]) != 0) {
            log_warning("Fonts: cannot load " + *paths[s]);
            impl_->data[s].clear();
            impl_->probe[s] = nullptr;
        }
    }
    // Missing weights borrow the nearest loaded file.
    const int borrow[SLOT_COUNT][5] = {{FALLBACK_REGULAR, MEDIUM, BOLD, FALLBACK_BOLD, REGULAR},
                                       {REGULAR, SEMIBOLD, FALLBACK_REGULAR, BOLD, MEDIUM},
                                       {BOLD, MEDIUM, FALLBACK_BOLD, REGULAR, SEMIBOLD},
                                       {SEMIBOLD, EXTRA_BOLD, FALLBACK_BOLD, MEDIUM, REGULAR},
                                       {BLACK, BOLD, SEMIBOLD, FALLBACK_BOLD, REGULAR},
                                       {EXTRA_BOLD, BOLD, SEMIBOLD, FALLBACK_BOLD, REGULAR},
                                       {REGULAR, FALLBACK_BOLD, MEDIUM, BOLD, FALLBACK_REGULAR},
                                       {FALLBACK_REGULAR, BOLD, SEMIBOLD, REGULAR, FALLBACK_BOLD}};
    for (int s = 0; s < SLOT_COUNT; ++s) {
        if (impl_->probe[s]) continue;
        for (int b : borrow[s])
            if (impl_->probe[b] && !impl_->data[b].empty()) {
                impl_->data[s] = impl_->data[b];
                FT_New_Memory_Face(impl_->library, impl_->data[s].data(), FT_Long(impl_->data[s].size()), 0,
                                   &impl_->probe[s]);
                break;
            }
    }
    if (!ok()) log_error("Fonts: no font could be loaded; text will not show");
}

FreeTypeShaper::~FreeTypeShaper() = default;

bool FreeTypeShaper::ok() const { return impl_->library && impl_->probe[REGULAR]; }

static int pixel_size(float size) { return std::clamp(int(std::lround(size)), 1, 1024); }

FontMetrics FreeTypeShaper::metrics(FontWeight weight, float size) {
    std::uint32_t id = impl_->face(impl_->slot_for(weight, false), pixel_size(size));
    if (id == UINT32_MAX) return {};
    const FT_Size_Metrics& m = impl_->faces[id].ft->size->metrics;
    return {float(m.ascender) / 64.0f, float(-m.descender) / 64.0f, float(m.height) / 64.0f};
}

void FreeTypeShaper::shape(std::string_view utf8, FontWeight weight, float size, std::vector<ShapedGlyph>& out) {
    if (!ok() || utf8.empty()) return;
    const int px = pixel_size(size);
    const int primary = impl_->slot_for(weight, false);
    const int fallback = impl_->slot_for(weight, true);
    FT_Face probe_primary = impl_->probe[primary];
    FT_Face probe_fallback = impl_->probe[fallback];

    // Runs of one face each: the primary font unless it lacks the character.
    size_t i = 0, run_start = 0;
    int run_slot = primary;
    auto flush = [&](size_t end) {
        if (end <= run_start) return;
        std::uint32_t id = impl_->face(run_slot, px);
        if (id == UINT32_MAX) return;
        hb_buffer_t* buf = impl_->buffer;
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf8(buf, utf8.data(), int(utf8.size()), unsigned(run_start), int(end - run_start));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(impl_->faces[id].hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned g = 0; g < count; ++g)
            out.push_back({id, info[g].codepoint, float(pos[g].x_advance) / 64.0f,
                           Vec2{float(pos[g].x_offset) / 64.0f, -float(pos[g].y_offset) / 64.0f}, info[g].cluster});
    };
    while (i < utf8.size()) {
        size_t at = i;
        char32_t cp = decode(utf8, i);
        int slot = run_slot;
        if (!is_ignorable(cp)) {
            if (FT_Get_Char_Index(probe_primary, FT_ULong(cp)) != 0) slot = primary;
            else if (probe_fallback && FT_Get_Char_Index(probe_fallback, FT_ULong(cp)) != 0) slot = fallback;
            else slot = primary;
        }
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
    FT_Face f = impl_->faces[face].ft;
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
    int slot = impl_->slot_for(weight, false);
    if (FT_Get_Char_Index(impl_->probe[slot], FT_ULong(character)) == 0) slot = impl_->slot_for(weight, true);
    std::uint32_t id = impl_->face(slot, px);
    if (id == UINT32_MAX) return false;
    FT_Face f = impl_->faces[id].ft;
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
