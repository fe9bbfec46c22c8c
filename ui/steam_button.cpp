/*
 * Sets up the shop button once from the build's flags, then sends each click to the Steam overlay
 * or, failing that, to the browser.
 */
#include "ui/steam_button.h"

#include "ui/external_page.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/steamworks.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(SteamButton)

void SteamButton::bind_properties(engine::ClassBuilder<SteamButton>& b) {
    b.property("hide_in_full_game", &SteamButton::hide_in_full_game);
    b.property("store_page_url", &SteamButton::store_page_url);
}

SteamButton::SteamButton() { set_name("SteamButton"); }

void SteamButton::_ready() {
    PictureButton::_ready();
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    // A missing Build service counts as the full game, so the button hides then too.
    if (hide_in_full_game && !(build && build->is_demo)) hide();
    if (build && build->has_released && released_picture.valid()) {
        picture = released_picture;
        queue_redraw();
    }
}

std::string SteamButton::get_browser_url() const {
    return ExternalPage::with_query(store_page_url,
                                    {{"utm_source", "ingame"}, {"utm_campaign", "ingame"}, {"utm_medium", "game"}});
}

void SteamButton::on_click() {
    Services* s = Services::current();
    Steamworks* steam = s ? s->find<Steamworks>() : nullptr;
    // open_store_page must also report success; when it returns false the click still falls
    // through to the browser page.
    if (steam && steam->is_available && steam->open_store_page()) return;
    ExternalPage::open(get_browser_url());
}
