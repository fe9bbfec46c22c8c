/*
 * Turns markup into a flat list of styled spans in one pass from left to right. The parse loop
 * finds a bracket pair, hands the text before it to add_text and the tag to handle_tag, which
 * changes a stack of open tags or appends an image span. A span takes its style from the stack at
 * the moment it is added, so text must be added before the tag that follows it is handled. A
 * rejected tag leaves spans and stack as they were, and its characters go out later as text.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { BOLD, COLOR, FONT_SIZE, SHAKE };

// Color is meaningful for COLOR entries and size for FONT_SIZE entries; the other kinds leave both
// at their defaults.
struct OpenTag {
    TagKind kind;
    Color color;
    float size = 0.0f;
};

// Accepts whole numbers only, and the number must fill the string: "12" passes, while "", "12px",
// "1.5" and values too large for int give nullopt.
std::optional<float> parse_number(std::string_view s, float lo, float hi) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return float(v);
}

struct Parser {
    std::vector<TextSpan> spans;
    std::vector<OpenTag> stack;

    // Replays the stack from the outermost tag inwards, so the innermost colour or size wins. When
    // that tag closes, the outer value applies again without having been saved anywhere.
    TextSpan current_style() const {
        TextSpan s;
        for (const OpenTag& t : stack) {
            if (t.kind == TagKind::BOLD) s.bold = true;
            if (t.kind == TagKind::COLOR) { s.has_color = true; s.color = t.color; }
            if (t.kind == TagKind::FONT_SIZE) s.font_size = t.size;
        }
        return s;
    }

    // Extends the last span when the style is equal. In "a[x]b" the unknown tag splits the input
    // into "a" and "[x]b", and merging makes them one span again, which the layout can shape as
    // one run.
    void add_text(std::string_view text) {
        if (text.empty()) return;
        TextSpan style = current_style();
        if (!spans.empty()) {
            TextSpan& last = spans.back();
            if (!last.is_image && last.bold == style.bold && last.has_color == style.has_color &&
                (!style.has_color || last.color == style.color) && last.font_size == style.font_size) {
                last.text += text;
                return;
            }
        }
        style.text = std::string(text);
        spans.push_back(std::move(style));
    }

    // Searches from the innermost tag. In "[b][color=#ff0000]x[/b]y" the [/b] empties the stack,
    // so y is plain and a later [/color] finds nothing open and stays as text.
    bool close(TagKind kind) {
        for (size_t i = stack.size(); i-- > 0;)
            if (stack[i].kind == kind) {
                // Closing an outer tag also closes what was opened inside it.
                stack.resize(i);
                return true;
            }
        return false;
    }

    // A tag's value as written, or inside its pair of double quotes ([color="#fff"]).
    static std::string_view unquoted(std::string_view value) {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
        return value;
    }

    // Parses "img", "img=W", "img=WxH" or "img key=value ..." into the span; false when broken.
    static bool parse_image_tag(std::string_view tag, TextSpan& span) {
        std::string_view rest = tag.substr(3);
        if (rest.empty()) return true;
        if (rest.front() == '=') {
            rest.remove_prefix(1);
            // "64x32" gives width 64 and height 32. Without an 'x' the position is npos, substr
            // takes the whole value, and the height stays 0 for the layout to work out.
            size_t x = rest.find('x');
            auto w = parse_number(rest.substr(0, x), 1, 4096);
            if (!w) return false;
            span.image_width = *w;
            if (x != std::string_view::npos) {
                auto h = parse_number(rest.substr(x + 1), 1, 4096);
                if (!h) return false;
                span.image_height = *h;
            }
            return true;
        }
        if (rest.front() != ' ') return false;
        while (!rest.empty()) {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            if (rest.empty()) break;
            size_t end = rest.find(' ');
            std::string_view attr = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            size_t eq = attr.find('=');
            if (eq == std::string_view::npos) return false;
            std::string_view key = attr.substr(0, eq), value = attr.substr(eq + 1);
            if (key == "width") {
                auto v = parse_number(value, 1, 4096);
                if (!v) return false;
                span.image_width = *v;
            } else if (key == "height") {
                auto v = parse_number(value, 1, 4096);
                if (!v) return false;
                span.image_height = *v;
            } else if (key == "color") {
                if (!Color::from_html(unquoted(value), span.image_tint)) return false;
            } else {
                // One unknown key rejects the whole tag. The half-filled span is the caller's
                // local and is dropped with it.
                return false;
            }
        }
        return true;
    }

    // Handles the tag that spans markup[open, close]; returns the position after
    // what it consumed, or npos when the tag is not valid markup.
    size_t handle_tag(std::string_view markup, size_t open, size_t end_bracket) {
        std::string_view tag = markup.substr(open + 1, end_bracket - open - 1);
        if (tag == "b") { stack.push_back({TagKind::BOLD}); return end_bracket + 1; }
        if (tag == "/b") return close(TagKind::BOLD) ? end_bracket + 1 : std::string_view::npos;
        if (tag == "/color") return close(TagKind::COLOR) ? end_bracket + 1 : std::string_view::npos;
        if (tag == "/font_size") return close(TagKind::FONT_SIZE) ? end_bracket + 1 : std::string_view::npos;
        // A shake is motion, not style: the widget showing the text moves it; its runs stay plain.
        if (tag == "shake" || tag.starts_with("shake ")) { stack.push_back({TagKind::SHAKE}); return end_bracket + 1; }
        // The opening tag was stacked, although it has no style, so that this one can find its
        // partner.
        if (tag == "/shake") return close(TagKind::SHAKE) ? end_bracket + 1 : std::string_view::npos;
        if (tag.starts_with("color=")) {
            Color c;
            if (!Color::from_html(unquoted(tag.substr(6)), c)) return std::string_view::npos;
            stack.push_back({TagKind::COLOR, c});
            return end_bracket + 1;
        }
        if (tag.starts_with("font_size=")) {
            auto v = parse_number(tag.substr(10), 1, 1024);
            if (!v) return std::string_view::npos;
            stack.push_back({TagKind::FONT_SIZE, Color(), *v});
            return end_bracket + 1;
        }
        if (tag == "img" || tag.starts_with("img=") || tag.starts_with("img ")) {
            // The picture inherits the open tags' weight and size, because the layout centres it
            // on the text metrics of its own span.
            TextSpan span = current_style();
            if (!parse_image_tag(tag, span)) return std::string_view::npos;
            size_t end = markup.find("[/img]", end_bracket + 1);
            if (end == std::string_view::npos) return std::string_view::npos;
            std::string_view name = markup.substr(end_bracket + 1, end - end_bracket - 1);
            // A '[' here means other markup starts before the [/img]. The picture tag is then
            // refused instead of swallowing that markup, and parsing resumes inside it.
            if (name.empty() || name.find('[') != std::string_view::npos) return std::string_view::npos;
            span.is_image = true;
            span.text = std::string(name);
            spans.push_back(std::move(span));
            // 6 is the length of "[/img]".
            return end + 6;
        }
        return std::string_view::npos;
    }

};

} // namespace

// Keeps two cursors: text_start marks the first character not yet added, pos where the search for
// '[' goes on. They part when a bracket turns out to be plain text. For "a[b]c" the loop adds "a",
// opens bold and sets both to 4; the tail "c" is added after the loop.
RichText RichText::parse(std::string_view markup) {
    Parser p;
    size_t pos = 0, text_start = 0;
    while (pos < markup.size()) {
        size_t open = markup.find('[', pos);
        if (open == std::string_view::npos) break;
        size_t close = markup.find(']', open + 1);
        if (close == std::string_view::npos) break;
        size_t inner_open = markup.find('[', open + 1);
        if (inner_open != std::string_view::npos && inner_open < close) {
            // "[a [b]": the first bracket is plain text.
            pos = inner_open;
            continue;
        }
        p.add_text(markup.substr(text_start, open - text_start));
        size_t after = p.handle_tag(markup, open, close);
        if (after == std::string_view::npos) {
            // Broken or unknown: shown as written.
            text_start = open;
            // The text before the bracket has already been added, so text_start moves up to the
            // bracket to avoid adding it twice, while pos steps past it so that the loop advances.
            pos = open + 1;
            continue;
        }
        text_start = pos = after;
    }
    // Adds what follows the last valid tag, including a '[' without its ']'. Tags still open
    // simply apply up to the end.
    p.add_text(markup.substr(text_start));
    RichText r;
    r.spans_ = std::move(p.spans);
    return r;
}

RichText RichText::plain(std::string_view text) {
    RichText r;
    if (!text.empty()) {
        TextSpan s;
        s.text = std::string(text);
        r.spans_.push_back(std::move(s));
    }
    return r;
}

std::string RichText::plain_text() const {
    std::string out;
    for (const TextSpan& s : spans_) out += s.is_image ? std::string("\xEF\xBF\xBC") : s.text;
    return out;
}

} // namespace engine
