#pragma once
// Steamworks: the game's door to the Steam client. This build carries no
// Steam binding, so `is_available` is false and every online caller skips
// its work quietly. A binding (or a test fake) is handed in through
// ServicesConfig::steam_binding; with one, the ready step obtains the
// client handle and its callbacks are pumped every frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"

class Services;

class Steamworks : public engine::Object {
    ENGINE_CLASS(Steamworks, engine::Object)

public:
    /// The part of the Steam client interface the game calls.
    class Api {
    public:
        virtual ~Api() = default;
        /// Language of the Steam client's interface, as a Steam name ("english", "latam").
        virtual std::string get_steam_ui_language() = 0;
        /// Language chosen for the game in Steam.
        virtual std::string get_current_game_language() = 0;
        /// Opens the store page of an application in the Steam overlay.
        virtual void activate_game_overlay_to_store(int64_t app_id) = 0;
        /// Delivers pending Steam callbacks; called once per frame.
        virtual void run_callbacks() {}
    };
    using Binding = std::function<std::unique_ptr<Api>()>;

    explicit Steamworks(Services& services);
    ~Steamworks() override;
    void ready_step();

    /// Set at construction: true when this build carries a Steam binding.
    bool is_available = false;
    /// The client handle, obtained in the ready step; null without Steam.
    Api* steam_api() const { return api_.get(); }
    /// The full edition's application id (a build setting; 0 when unset).
    int64_t app_id = 0;

    /// Opens the game's store page through the overlay; false without Steam.
    bool open_store_page();

private:
    Services& services_;
    Binding binding_;
    std::unique_ptr<Api> api_;
};
