#pragma once
// SteamButton: the shop-page picture button. It opens the full edition's
// store page in the Steam overlay when Steam is there, else the shop page
// in the browser (tagged as coming from inside the game). With
// `hide_in_full_game` it shows only in the demo.

#include <string>

#include "ui/picture_button.h"

class SteamButton : public PictureButton {
    ENGINE_CLASS_WITH_PROPERTIES(SteamButton, PictureButton)

public:
    using Scene = engine::PackedScene<SteamButton>;

    SteamButton();

    bool hide_in_full_game = true;
    /// The game's shop page address (a setting).
    std::string store_page_url;
    /// The buy picture of the end-of-demo panel, shown once the game is out.
    engine::TextureRegion released_picture;

    /// The browser address: the shop page with utm_source, utm_campaign and utm_medium.
    std::string get_browser_url() const;

protected:
    void _ready() override;
    void on_click() override;
};
