#pragma once
// MainTheme: the game's user-interface theme, built once from the palette.
// Pop-up lists are half transparent over the game; buttons are flat text.

#include <memory>

namespace engine {
class Theme;
}

class MainTheme {
public:
    /// The one shared theme (made on first use).
    static const std::shared_ptr<engine::Theme>& get();
};
