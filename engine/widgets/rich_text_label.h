#pragma once
// RichTextLabel: markup text (bold, colours, sizes, inline pictures), wrapped
// at the control's width. With fit_content its minimum height is the text's.

#include <string>

#include "engine/widgets/control.h"
#include "engine/widgets/text_key.h"

namespace engine {

class RichTextLabel : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(RichTextLabel, Control)

public:
    RichTextLabel();

    void set_text(std::string markup);
    /// Shows the translation of `key` (placeholders filled in, then `format` applied) and
    /// shows it anew on every language change; set_text drops the key.
    void set_text_key(std::string key, Placeholders values = {}, TextKey::Format format = {});
    const std::string& get_text_key() const { return text_key_.key; }
    const std::string& get_text() const { return text_; }
    /// Minimum height (and, without autowrap, width) follows the content.
    void set_fit_content(bool fit);
    bool is_fit_content_enabled() const { return fit_content_; }
    void set_autowrap(bool autowrap);
    bool has_autowrap() const { return autowrap_; }

    /// Size of the laid-out content at the current width.
    Vec2 get_content_size() const;
    float get_font_size() const { return static_cast<float>(get_theme_font_size("normal_font_size")); }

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
    bool fit_content_ = false;
    bool autowrap_ = true;
    float measured_width_ = -1.0f;
};

} // namespace engine
