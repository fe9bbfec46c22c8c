#pragma once
// InlinePictures: the pictures the game's markup puts into rich text (the gem
// of [coin_icon], the token kinds, the enemies and the core, the mouse
// buttons, import and export, ...) and the icons of the option lists (tower
// kinds, upgrade, demolish, the artifacts, ...). They are drawn once at start-up with the
// same vector glyphs the screens use (TokenGlyph for the token kinds, the
// heads-up display's gem, the enemies' disc), at twice the size they show, and
// registered under the names the markup asks for. Pictures that markup tints
// are drawn white so that the tint gives their colour.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {
class TextureStore;
struct Image;
}

class InlinePictures {
public:
    /// One picture: its name and the size it shows at where markup names none.
    struct Entry {
        std::string_view name;
        engine::Vec2 shown_size;
    };

    /// Every picture, in no particular order.
    static const std::vector<Entry>& entries();
    /// Draws every picture and adds it to `textures` under its name.
    static void install(engine::TextureStore& textures);
    /// Reads a picture file; the composition root passes the platform's PNG reader.
    using PictureReader = bool (*)(const std::string& path, engine::Image& out);
    /// What the game installs at start-up: every drawn picture, then every picture
    /// of the content's icons folder but the window's, by its file name.
    static void install_with_icons_folder(engine::TextureStore& textures, PictureReader read);
};
