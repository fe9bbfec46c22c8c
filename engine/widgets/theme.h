#pragma once
// Theme: named colours, constants, font sizes and style boxes, each kept per
// theme type (a widget class name such as "Button", or a variation name).
// Controls look items up through their own overrides, the nearest ancestor
// with a theme, the GUI root's theme and finally the default theme.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/color.h"
#include "engine/widgets/style_box.h"

namespace engine {

class Theme {
public:
    void set_color(std::string_view name, std::string_view type, Color value);
    void set_constant(std::string_view name, std::string_view type, int value);
    void set_font_size(std::string_view name, std::string_view type, int value);
    void set_stylebox(std::string_view name, std::string_view type, const StyleBox& value);

    const Color* find_color(std::string_view name, std::string_view type) const;
    const int* find_constant(std::string_view name, std::string_view type) const;
    const int* find_font_size(std::string_view name, std::string_view type) const;
    const StyleBox* find_stylebox(std::string_view name, std::string_view type) const;

    /// Used when no type of a control's chain has the item.
    void set_default_font_size(int size) { default_font_size_ = size; }
    int get_default_font_size() const { return default_font_size_; }

    void clear();

    /// The engine's plain look: grey panels, white text, 16 px font. Shared and never freed.
    static const std::shared_ptr<Theme>& get_default();

private:
    using Key = std::pair<std::string, std::string>;  // (type, name)
    template <class T>
    using Table = std::map<Key, T, std::less<>>;
    template <class T>
    static const T* find(const Table<T>& table, std::string_view name, std::string_view type);

    Table<Color> colors_;
    Table<int> constants_;
    Table<int> font_sizes_;
    Table<StyleBox> styleboxes_;
    int default_font_size_ = 16;
};

} // namespace engine
