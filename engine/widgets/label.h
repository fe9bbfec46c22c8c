#pragma once
// Label: one text, aligned in its rect, on one line per line feed or wrapped
// at the control's width. Font size "font_size", colour "font_color", and a
// shadow under it when "font_shadow_color" is set.

#include <string>

#include "engine/widgets/control.h"
#include "engine/widgets/text_key.h"

namespace engine {

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, CENTER, BOTTOM };

class Label : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(Label, Control)

public:
    Label();
    explicit Label(std::string text);

    void set_text(std::string text);
    /// Shows the translation of `key` (placeholders filled in, then `format` applied) and
    /// shows it anew on every language change; set_text drops the key.
    void set_text_key(std::string key, Placeholders values = {}, TextKey::Format format = {});
    const std::string& get_text_key() const { return text_key_.key; }
    const std::string& get_text() const { return text_; }
    void set_horizontal_alignment(HorizontalAlignment a) { h_align_ = a; queue_redraw(); }
    HorizontalAlignment get_horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VerticalAlignment a) { v_align_ = a; queue_redraw(); }
    VerticalAlignment get_vertical_alignment() const { return v_align_; }
    /// Wrap words at the control's width; the minimum width is then 0 and the
    /// minimum height follows the width.
    void set_autowrap(bool autowrap);
    bool has_autowrap() const { return autowrap_; }

    /// Size of the text as laid out at the current width.
    Vec2 get_text_size() const;
    float get_font_size() const;
    /// Where the text's top-left corner goes for the current size and alignment.
    Vec2 get_text_position() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

protected:
    /// Keyed texts re-resolve here; overrides call the base.
    void _translation_changed() override;
    void _resized() override;

private:
    /// Shows `text` and keeps the key.
    void show_text(std::string text);
    TextKey text_key_;
    std::string text_;
    HorizontalAlignment h_align_ = HorizontalAlignment::LEFT;
    VerticalAlignment v_align_ = VerticalAlignment::TOP;
    bool autowrap_ = false;
    float measured_width_ = -1.0f;
};

} // namespace engine
