#pragma once
// Modal: shows one dialog at a time over whatever screen is active. The
// panel sits centred over a full-screen backdrop; it fades and springs in
// when it opens and fades and shrinks out over 0.3 s when it closes. Opening
// while a dialog is open or closing is refused with a log line, never queued.
// The layer's fades and waits run while the game is paused; Modal pauses
// nothing itself.
//
// Panels are made by the factories the composition root registers per type;
// show_panel shows any control that a caller made itself.

#include <functional>
#include <map>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/canvas_item.h"
#include "engine/widgets/center_container.h"
#include "engine/widgets/panel.h"
#include "utilities/modal_service.h"

class Services;
class Spring;
class Transition;

class Modal : public engine::CanvasLayer, public ModalService {
    ENGINE_CLASS(Modal, engine::CanvasLayer)

public:
    using PanelFactory = std::function<std::unique_ptr<engine::Control>()>;
    static constexpr double FADE_DURATION = 0.15;
    static constexpr double CLOSE_DURATION = 0.3;
    static constexpr double CLOSED_SCALE = 0.75;
    static constexpr double SCALE_STIFFNESS = 500.0;
    /// Above the screens, below the router's cover.
    static constexpr int MODAL_LAYER = 100;

    explicit Modal(Services& services);
    ~Modal() override;

    /// Registers how a dialog type's panel is made.
    void set_panel_scene(ModalType type, PanelFactory make);
    bool has_panel_scene(ModalType type) const { return scenes_.count(type) > 0; }

    /// Opens the type's panel with `properties` set on it by name before it
    /// enters the tree; null (logged) when refused or when the type has no panel.
    engine::Handle<engine::Control> open_panel(ModalType type, const engine::VariantMap& properties = {});
    /// Shows a panel the caller made, under `type`; null (logged) when refused.
    engine::Handle<engine::Control> show_panel(ModalType type, std::unique_ptr<engine::Control> panel,
                                               const engine::VariantMap& properties = {});
    void open(ModalType type, const engine::VariantMap& properties) override { open_panel(type, properties); }
    /// Animated: fades out over 0.3 s, then the panel goes and `closed` comes.
    /// At once: the layer is hidden and `closed` comes within the call.
    void close(bool animated = true) override;
    bool is_open() const override;
    bool is_closing() const { return closing_; }
    ModalType current_modal_type() const override { return current_type_; }
    engine::Control* active_panel() const { return active_panel_.get(); }

    /// The backdrop's and the holder's opacity, and the holder's scale (tests and tools).
    double background_opacity() const;
    double content_opacity() const;
    double content_scale() const;

private:
    engine::Task<> close_animated();
    void finish_close(ModalType type);
    bool refuses(ModalType type) const;

    Services& services_;
    std::map<ModalType, PanelFactory> scenes_;
    ModalType current_type_ = ModalType::NONE;
    bool closing_ = false;
    engine::Handle<engine::Control> root_;
    engine::Handle<engine::Panel> background_;
    engine::Handle<engine::CenterContainer> content_;
    engine::Handle<engine::Control> active_panel_;
    engine::Handle<Transition> background_fade_;
    engine::Handle<Transition> content_fade_;
    engine::Handle<Spring> scale_spring_;
};
