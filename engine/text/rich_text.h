#pragma once
// Styled runs parsed from markup:
//   [b]..[/b]  [color=#rrggbb]..[/color] (or rrggbbaa)  [font_size=N]..[/font_size]
//   [img width=W height=H color=#rrggbb]name[/img]  ([img=W] and [img=WxH] too)
//   [shake ...]..[/shake] is accepted and leaves its text plain (the widget does the moving)
// Tags nest. A tag that is unknown, malformed or closes nothing open stays in the text.

#include <string>
#include <string_view>
#include <vector>
#include "engine/math/color.h"
#include "engine/text/font_style.h"

namespace engine {

struct TextSpan {
    std::string text;       ///< UTF-8; the picture name for an image span
    bool bold = false;
    bool has_color = false;
    Color color;
    float font_size = 0.0f; ///< 0 keeps the style's size
    bool is_image = false;
    float image_width = 0.0f;  ///< 0: from the picture (or the height and the picture's aspect)
    float image_height = 0.0f;
    Color image_tint;
};

class RichText {
public:
    /// Parses markup; never fails (broken tags become text).
    static RichText parse(std::string_view markup);
    /// One unstyled span.
    static RichText plain(std::string_view text);
    const std::vector<TextSpan>& spans() const { return spans_; }
    /// The text with tags removed; an image counts as U+FFFC.
    std::string plain_text() const;

private:
    std::vector<TextSpan> spans_;
};

} // namespace engine
