/*
 * Builds the dialog layer once, then takes each dialog from opening to closing. The constructor
 * makes a hidden root with a backdrop and a centring holder, and two fades and a spring that write
 * to them through handles. open_panel makes a panel with its factory and hands it to show_panel,
 * which attaches it, starts the animators and raises the signals. close either finishes within the
 * call or starts close_animated, which waits and ends in finish_close. closing_ and the root's
 * visibility decide whether refuses turns a dialog away.
 */
#include "utilities/modal.h"

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Modal)

namespace {
// A fade that writes the opacity of one control.
std::unique_ptr<Transition> opacity_fade(engine::Handle<engine::Control> target, const char* name) {
    TransitionOptions o;
    o.start = 0.0;
    o.target = 0.0;
    o.duration = Modal::FADE_DURATION;
    // The callback holds a handle, not a pointer, so it does nothing once the control is gone. It
    // changes only the alpha and keeps the control's own tint.
    o.animated_callback = [target](const AnimatedValue& v) {
        if (engine::Control* c = target.get()) {
            engine::Color m = c->get_modulate();
            m.a = float(v.as_number());
            c->set_modulate(m);
        }
    };
    auto t = std::make_unique<Transition>(o);
    t->set_name(name);
    return t;
}
}  // namespace

Modal::Modal(Services& services) : services_(services) {
    set_name("Modal");
    layer = MODAL_LAYER;
    // Dialogs open over a paused level: the layer, its animators and its panels go on.
    set_process_mode(ProcessMode::ALWAYS);

    auto root = std::make_unique<engine::Control>("ModalRoot");
    root->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    root->set_visible(false);
    root_ = engine::Handle<engine::Control>(static_cast<engine::Control*>(add_child(std::move(root))));

    auto background = std::make_unique<engine::Panel>();
    background->set_name("Background");
    background->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    background->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(engine::Color(0, 0, 0, 0.6f)));
    // The backdrop keeps clicks from the screen below while a dialog shows.
    background->set_mouse_filter(engine::Control::MouseFilter::STOP);
    background_ = engine::Handle<engine::Panel>(static_cast<engine::Panel*>(root_->add_child(std::move(background))));

    auto content = std::make_unique<engine::CenterContainer>();
    content->set_name("Content");
    content->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    content->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    content_ = engine::Handle<engine::CenterContainer>(
        static_cast<engine::CenterContainer*>(root_->add_child(std::move(content))));

    // The fades come after the controls, because each one captures the handle of the control it
    // drives.
    background_fade_ = engine::Handle<Transition>(static_cast<Transition*>(
        add_child(opacity_fade(engine::Handle<engine::Control>(background_.get()), "BackgroundFade"))));
    content_fade_ = engine::Handle<Transition>(static_cast<Transition*>(
        add_child(opacity_fade(engine::Handle<engine::Control>(content_.get()), "ContentFade"))));

    SpringOptions s;
    // Start and target are equal, so the spring has nowhere to move until show_panel sets its
    // target to 1.
    s.start = engine::Vec2{float(CLOSED_SCALE), float(CLOSED_SCALE)};
    s.target = engine::Vec2{float(CLOSED_SCALE), float(CLOSED_SCALE)};
    s.stiffness = SCALE_STIFFNESS;
    engine::Handle<engine::CenterContainer> holder = content_;
    s.animated_callback = [holder](const AnimatedValue& v) {
        if (engine::CenterContainer* c = holder.get()) c->set_scale(v.as_vec2());
    };
    auto spring = std::make_unique<Spring>(s);
    spring->set_name("ContentScale");
    scale_spring_ = engine::Handle<Spring>(static_cast<Spring*>(add_child(std::move(spring))));
    content_->set_scale({float(CLOSED_SCALE), float(CLOSED_SCALE)});
}

Modal::~Modal() = default;

void Modal::set_panel_scene(ModalType type, PanelFactory make) { scenes_[type] = std::move(make); }

bool Modal::is_open() const {
    engine::Control* root = root_.get();
    return root && root->is_visible();
}

double Modal::background_opacity() const { return background_fade_ ? background_fade_->get_value().as_number() : 0.0; }
double Modal::content_opacity() const { return content_fade_ ? content_fade_->get_value().as_number() : 0.0; }
double Modal::content_scale() const { return content_ ? double(content_->get_scale().x) : 0.0; }

// closing_ is tested first: during an animated close the root is still visible, so is_open() is
// true as well and the log would give the wrong reason.
bool Modal::refuses(ModalType type) const {
    if (closing_) {
        engine::log_info(std::string("Modal: ") + type_name(type) + " refused: " + type_name(current_type_) +
                         " is closing");
        return true;
    }
    if (is_open()) {
        engine::log_info(std::string("Modal: ") + type_name(type) + " refused: " + type_name(current_type_) +
                         " is open");
        return true;
    }
    return false;
}

engine::Handle<engine::Control> Modal::open_panel(ModalType type, const engine::VariantMap& properties) {
    // Tested before the factory runs, so a refused dialog builds no panel. show_panel tests again
    // for callers that come to it directly.
    if (refuses(type)) return {};
    auto it = scenes_.find(type);
    // A type registered with an empty function counts as having no panel; calling that function
    // would throw.
    std::unique_ptr<engine::Control> panel = it != scenes_.end() && it->second ? it->second() : nullptr;
    if (!panel) {
        engine::log_warning(std::string("Modal: no panel for ") + type_name(type));
        return {};
    }
    return show_panel(type, std::move(panel), properties);
}

engine::Handle<engine::Control> Modal::show_panel(ModalType type, std::unique_ptr<engine::Control> panel,
                                                  const engine::VariantMap& properties) {
    // A null panel returns an empty handle without a log line; only refuses() logs here.
    if (!panel || refuses(type)) return {};
    if (engine::Control* earlier = active_panel_.get()) earlier->queue_free();
    current_type_ = type;
    panel->set_properties(properties);
    engine::Control* shown = static_cast<engine::Control*>(content_->add_child(std::move(panel)));
    active_panel_ = engine::Handle<engine::Control>(shown);

    root_->set_visible(true);
    background_fade_->set_duration(FADE_DURATION);
    background_fade_->set_target(1.0);
    content_fade_->set_duration(FADE_DURATION);
    content_fade_->set_target(1.0);
    // The layout is brought up to date before the size is read. The pivot is half of it, (640,
    // 360) for a 1280 x 720 holder, so the panel grows from the middle and not from a corner.
    content_->update_layout();
    content_->set_pivot_offset(content_->get_size() * 0.5f);
    scale_spring_->set_target(engine::Vec2{1.0f, 1.0f});

    // The signals come last, when type, panel and visibility are all set: PlayTime's listener
    // reads current_modal_type() back. A listener may also close the dialog, which clears
    // active_panel_, so the caller gets a handle of its own.
    engine::Handle<engine::Control> result(shown);
    opened.emit(type);
    opened_or_closed.emit(type, true);
    return result;
}

void Modal::close(bool animated) {
    // A close during a close is ignored, so `closed` comes once per dialog. An animated close
    // therefore cannot be cut short by close(false).
    if (closing_ || !is_open()) return;
    if (animated) {
        engine::detach(close_animated());
        return;
    }
    closing_ = true;
    background_fade_->skip_to(0.0);
    content_fade_->skip_to(0.0);
    scale_spring_->skip_to(engine::Vec2{float(CLOSED_SCALE), float(CLOSED_SCALE)});
    content_->set_scale({float(CLOSED_SCALE), float(CLOSED_SCALE)});
    root_->set_visible(false);
    if (engine::Control* panel = active_panel_.get()) panel->queue_free();
    active_panel_ = {};
    // The type is copied before the reset, since the signals must name the dialog that closed
    // while current_modal_type() already answers NONE.
    const ModalType type = current_type_;
    current_type_ = ModalType::NONE;
    // `closing` is cleared only after the signals: a listener cannot open the next dialog within them.
    closed.emit(type);
    opened_or_closed.emit(type, false);
    closing_ = false;
}

engine::Task<> Modal::close_animated() {
    closing_ = true;
    engine::Handle<engine::Control> remembered = active_panel_;
    background_fade_->set_target(0.0);
    content_fade_->set_target(0.0);
    scale_spring_->set_target(engine::Vec2{float(CLOSED_SCALE), float(CLOSED_SCALE)});
    // The fades take 0.15 s, half of this wait, so they end before the root is hidden. Until then
    // the type stays set and is_open() stays true.
    co_await engine::wait_seconds(CLOSE_DURATION, true);
    root_->set_visible(false);
    // The panel may have gone by itself during the wait; then there is nothing left to free.
    if (engine::Control* panel = remembered.get(); panel && panel == active_panel_.get()) {
        panel->queue_free();
        active_panel_ = {};
    }
    // Cleared before the signals: a listener may open the next dialog at once.
    closing_ = false;
    // The type is passed by value, so finish_close can reset current_type_ and still send the old
    // type to the listeners.
    finish_close(current_type_);
}

void Modal::finish_close(ModalType type) {
    current_type_ = ModalType::NONE;
    closed.emit(type);
    opened_or_closed.emit(type, false);
}
