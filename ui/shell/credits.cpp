/*
 * Builds the credits screen and drives it from the physics tick. _ready fills in the playtesters,
 * creates four transitions that wait at their start value, then either starts the scrolling or
 * leaves that to run_outro. Each tick with should_scroll set moves both text containers up; once
 * the credits have passed the top, it fades the music and then hands over to finish, which
 * navigates away. should_scroll also gates the speed-up, and finished_ limits the ending to one
 * run.
 */
#include "ui/shell/credits.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "effects/audio.h"
#include "effects/music_player.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "effects/audio_output.h"
#include "engine/io/content_folder.h"
#include "engine/scene/scene_tree.h"
#include "engine/io/user_files.h"
#include "engine/text/translation.h"
#include "engine/widgets/panel.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "utilities/router.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Credits)

void Credits::bind_properties(engine::ClassBuilder<Credits>& b) {
    // _ready picks its path from closable and show_outro, so both have to be set before it runs; a
    // later change no longer brings back a hidden button or a skipped outro.
    b.property("next_route", &Credits::next_route);
    b.property("next_route_props", &Credits::next_route_props);
    b.property("closable", &Credits::closable);
    b.property("show_outro", &Credits::show_outro);
}

namespace {
// The cast is unchecked, so the name must belong to a Control. A null from find_child stays null,
// which lets callers test the result.
engine::Control* control(const engine::Node& n, const char* name) { return static_cast<engine::Control*>(n.find_child(name)); }

// Blends the four channels, alpha included: from 0.2 to 0.6 at t = 0.25 gives 0.3. t isn't
// clamped.
engine::Color lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Credits::Credits() : engine::Control("Credits") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void Credits::build_scene() {
    // _ready calls this too, so a scene that was built earlier is kept as it is.
    if (get_child_count() > 0) return;
    ShellLayout::background(*this, ProjectColors::DARK_BACKGROUND);
    auto place = [](engine::Control* c) {
        c->set_anchors_preset(LayoutPreset::TOP_WIDE);
        c->set_offset(SIDE_TOP, 1440.0f);
    };
    engine::BoxContainer* credits = ShellLayout::column(*this, "CreditsContainer", 48);
    place(credits);
    // A node of its own because the speed-up tint overwrites its whole modulate, while the opening
    // fade writes the alpha of CreditsContainer. On one node the two would undo each other.
    engine::BoxContainer* section = ShellLayout::column(*credits, "CreditTextSection", 48);
    ShellLayout::label(*section, "CreditsTitle", "COREHOLD", 128);
    for (const char* key : {"CREDITS_MADE_BY", "CREDITS_DESIGN", "CREDITS_PROGRAMMING", "CREDITS_ART", "CREDITS_MUSIC",
                            "CREDITS_TOOLS", "CREDITS_THANKS"})
        ShellLayout::label(*section, key, engine::tr(key), 56)->set_autowrap(true);
    ShellLayout::keyed_label(*credits, "PlaytestersTitle", "CREDITS_PLAYTESTERS", 64);
    engine::BoxContainer* playtesters = ShellLayout::column(*credits, "Playtesters", 12);
    ShellLayout::label(*playtesters, "PlaytesterLabel", "");

    // The outro lines are placed by hand, not by a column, so that each can rise into its place.
    auto* outro = make_child<engine::Control>("OutroContainer");
    outro->set_mouse_filter(MouseFilter::IGNORE);
    place(outro);
    // Replaces the 1440 that place has just set, so the outro starts higher up than the credits.
    outro->set_offset(SIDE_TOP, 400.0f);
    // The count has to match OUTRO_TIMES, and the names run from OutroLabel1 to OutroLabel4
    // because show_outro_line looks them up as index + 1.
    for (int i = 0; i < 4; ++i) {
        engine::Label* line = ShellLayout::label(*outro, "OutroLabel" + std::to_string(i + 1),
                                                 engine::tr("CREDITS_OUTRO_" + std::to_string(i + 1)), 64);
        line->set_anchor(SIDE_LEFT, 0.0f);
        line->set_anchor(SIDE_RIGHT, 1.0f);
        line->set_offset(SIDE_LEFT, 0.0f);
        line->set_offset(SIDE_RIGHT, 0.0f);
        // The third line, i = 2, runs from 400 to 500 inside the container.
        line->set_offset(SIDE_TOP, OUTRO_LINE_PITCH * float(i));
        line->set_offset(SIDE_BOTTOM, OUTRO_LINE_PITCH * float(i) + OUTRO_LINE_HEIGHT);
    }

    // Sits outside the two scrolling containers, so the ticks don't move it. It stays hidden until
    // finish shows it.
    engine::BoxContainer* end = ShellLayout::column(*this, "EndGameContainer", 12);
    end->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    end->hide();
    ShellLayout::keyed_label(*end, "EndgameLabel", "CREDITS_ENDGAME", 88);

    engine::BoxContainer* buttons = ShellLayout::row(*this, "Buttons", 24);
    buttons->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 48);
    // The row is pinned to the bottom right corner, so it has to grow left and up to stay on the
    // screen.
    buttons->set_h_grow_direction(GrowDirection::BEGIN);
    buttons->set_v_grow_direction(GrowDirection::BEGIN);
    ShellLayout::keyed_button(*buttons, "AccelerateButton", "CREDITS_SPEED_UP")
        ->pressed.connect([this] { accelerate(); }, this);
    ShellLayout::keyed_button(*buttons, "CloseButton", "CLOSE")->pressed.connect([this] { close(); }, this);
}

// Trims each line, drops blank and comment lines and sorts the rest without regard to case. "Cat
// \n# x\n\n  bob" gives bob, Cat; a plain byte sort would put Cat first.
std::vector<std::string> Credits::sorted_playtesters(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // A line of blanks has been trimmed to nothing and gives npos, which must be tested before
        // indexing. "#" counts only as the first visible character; further along it's part of the
        // name.
        if (start == std::string::npos || line[start] == '#') continue;
        names.push_back(line.substr(start));
    }
    // Takes its argument by value, so the names keep their capitals. The cast is needed because
    // tolower is undefined for negative char values.
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Stable, so names that differ only in case keep their order from the file.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

// The top offset of the credits, which falls as they scroll up; 0 if the scene hasn't been built.
float Credits::credits_position() const {
    const engine::Control* c = control(*this, "CreditsContainer");
    return c ? c->get_offset(SIDE_TOP) : 0.0f;
}

void Credits::_ready() {
    build_scene();
    // 1: the playtesters, sorted, each a copy of the template, which then goes.
    auto* tmpl = static_cast<engine::Label*>(find_child("PlaytesterLabel"));
    const std::filesystem::path path = engine::ContentFolder::path() / PLAYTESTERS_PATH;
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    // A missing list costs a warning and leaves the section without names; the screen still runs.
    if (!text) engine::log_warning("Credits: no playtester list at " + path.string());
    if (tmpl) {
        engine::Node* list = tmpl->get_parent();
        for (const std::string& name : sorted_playtesters(text.value_or(""))) ShellLayout::label(*list, "Playtester", name);
        // remove_child hands over ownership, and the template is destroyed when this pointer
        // leaves the block.
        std::unique_ptr<engine::Node> gone = list->remove_child(tmpl);
    }
    // 2: the buttons.
    if (!closable) control(*this, "CloseButton")->hide();

    auto fade_of = [this](engine::Control* target, double start, double duration, const char* name) {
        engine::Handle<engine::Control> h(target);
        TransitionOptions o;
        o.add_to = this;
        o.start = start;
        // Target equals start, so the transition has nowhere to go until set_target or skip_to is
        // called on it.
        o.target = start;
        o.duration = duration;
        o.animated_callback = [h](const AnimatedValue& v) {
            if (engine::Control* c = h.get()) {
                // Changes the alpha and keeps the other channels. The handle is checked because
                // the callback may run after the control has gone.
                engine::Color m = c->get_modulate();
                m.a = float(v.as_number());
                c->set_modulate(m);
            }
        };
        Transition* t = Transition::create(o);
        t->set_name(name);
        return engine::Handle<Transition>(t);
    };
    credits_opacity_ = fade_of(control(*this, "CreditsContainer"), 0.0, 0.5, "CreditsOpacity");
    button_opacity_ = fade_of(control(*this, "AccelerateButton"), 0.0, 0.5, "ButtonOpacity");

    auto* background = static_cast<engine::Panel*>(find_child("Background"));
    engine::Handle<engine::Panel> bg(background);
    TransitionOptions colour;
    colour.add_to = this;
    colour.start = 0.0;  // 0 dark, 1 light
    colour.target = 0.0;
    colour.duration = 3.5;
    colour.animated_callback = [bg](const AnimatedValue& v) {
        if (engine::Panel* p = bg.get())
            p->add_theme_stylebox_override(
                "panel", engine::StyleBox::make_flat(lerp(ProjectColors::DARK_BACKGROUND, ProjectColors::LIGHT_BACKGROUND,
                                                          float(v.as_number()))));
    };
    background_color_ = engine::Handle<Transition>(Transition::create(colour));

    engine::Handle<engine::Control> section(control(*this, "CreditTextSection"));
    TransitionOptions speed;
    speed.add_to = this;
    speed.start = 0.0;
    speed.target = 0.0;
    speed.duration = 0.25;
    speed.animated_callback = [this, section](const AnimatedValue& v) {
        const float t = float(v.as_number());
        if (engine::Control* c = section.get()) c->set_modulate(lerp(engine::Color(1, 1, 1, 1), ProjectColors::SPEEDUP_STATUS, t));
        // One value drives both tint and speed, so they change together: t = 0 gives 1, t = 0.5
        // gives 2 and t = 1 gives 3 times the speed.
        scroll_speed_multiplier = 1.0 + 2.0 * t;
    };
    speedup_ = engine::Handle<Transition>(Transition::create(speed));

    MusicPlayer* music = services().find<MusicPlayer>();
    set_physics_process(true);
    // With the outro, the screen starts on the light background with the button disabled, and
    // returns while should_scroll is still false. run_outro later undoes this.
    if (show_outro) {
        if (music) music->set_to_credits(true);
        static_cast<ProjectButton*>(find_child("AccelerateButton"))->disable();
        background_color_->skip_to(1.0);
        engine::detach(run_outro());
        return;
    }
    if (music) music->set_to_credits(false);
    button_opacity_->skip_to(1.0);
    control(*this, "OutroContainer")->hide();
    // Without the outro there's no wait for the text to come up from below: the credits start at
    // 1440 - 1500 = -60 and the hidden outro at 400 - 1500 = -1100.
    for (const char* name : {"CreditsContainer", "OutroContainer"}) {
        engine::Control* c = control(*this, name);
        c->set_offset(SIDE_TOP, c->get_offset(SIDE_TOP) - NO_OUTRO_SHIFT);
    }
    start_scrolling();
}

void Credits::start_scrolling() {
    should_scroll = true;
    if (Transition* t = credits_opacity_.get()) t->set_target(1.0);
}

// The four lines are detached, not awaited, so their waits run side by side from the same moment.
// Scrolling starts after 11.0 + 2.5 = 13.5 seconds.
engine::Task<> Credits::run_outro() {
    for (int i = 0; i < 4; ++i) engine::detach(show_outro_line(i));
    co_await engine::wait_seconds(OUTRO_TIMES[3] + CREDITS_AFTER_LAST_OUTRO);
    start_scrolling();
    if (Transition* t = background_color_.get()) t->set_target(0.0);
    if (Transition* t = button_opacity_.get()) t->set_target(1.0);
    if (auto* b = static_cast<ProjectButton*>(find_child("AccelerateButton"))) b->enable();
}

namespace {
// Moves `target` by `by` below its resting offsets `top` and `bottom`.
void lower_by(const engine::Handle<engine::Control>& target, float top, float bottom, float by) {
    // Counts from the resting offsets, not the current ones, so repeated calls don't add up.
    if (engine::Control* c = target.get()) {
        c->set_offset(engine::Control::SIDE_TOP, top + by);
        c->set_offset(engine::Control::SIDE_BOTTOM, bottom + by);
    }
}

// Fades `shown` in over `duration` and springs `moved` up from `rise` below its place.
void fade_and_rise(engine::Node* owner, engine::Control& shown, engine::Control& moved, double duration, float rise,
                   double damping) {
    // `shown` and `moved` may be one node, as for an outro line, or a label and its container, as
    // for the closing line.
    engine::Handle<engine::Control> fading(&shown), rising(&moved);
    // The current offsets are taken as the resting place, so the caller must have the node in
    // position before the call.
    const float top = moved.get_offset(engine::Control::SIDE_TOP);
    const float bottom = moved.get_offset(engine::Control::SIDE_BOTTOM);
    shown.set_modulate(engine::Color(1, 1, 1, 0));
    lower_by(rising, top, bottom, rise);
    TransitionOptions fade;
    fade.add_to = owner;
    fade.start = 0.0;
    fade.target = 1.0;
    fade.duration = duration;
    fade.animated_callback = [fading](const AnimatedValue& v) {
        if (engine::Control* c = fading.get()) c->set_modulate(engine::Color(1, 1, 1, float(v.as_number())));
    };
    Transition::create(fade);
    SpringOptions spring;
    spring.add_to = owner;
    // The spring's value is the distance still to rise: it starts at `rise` and settles at 0, the
    // resting place.
    spring.start = double(rise);
    spring.target = 0.0;
    spring.stiffness = 100.0;
    spring.damping = damping;
    spring.animated_callback = [rising, top, bottom](const AnimatedValue& v) {
        lower_by(rising, top, bottom, float(v.as_number()));
    };
    Spring::create(spring);
}
}  // namespace

// Runs one outro line; index must be 0 to 3, as it also picks the entry in OUTRO_TIMES.
engine::Task<> Credits::show_outro_line(int index) {
    engine::Control* line = control(*this, ("OutroLabel" + std::to_string(index + 1)).c_str());
    if (!line) co_return;
    // Hidden and lowered until its time comes.
    line->set_modulate(engine::Color(1, 1, 1, 0));
    engine::Handle<engine::Control> h(line);
    const float top = line->get_offset(SIDE_TOP), bottom = line->get_offset(SIDE_BOTTOM);
    lower_by(h, top, bottom, OUTRO_RISE);
    co_await engine::wait_seconds(OUTRO_TIMES[index]);
    if (engine::Control* c = h.get()) {
        // Back to rest first, because fade_and_rise reads the current offsets as the resting ones.
        // For index 1, with its top at 200, the line would otherwise settle at 250.
        lower_by(h, top, bottom, 0.0f);
        fade_and_rise(this, *c, *c, 1.0, OUTRO_RISE, 50.0);
    }
}

void Credits::_physics_process(double delta) {
    if (!should_scroll) return;
    // Gains full speed over one second; at 60 ticks a second each adds 2.5, and min stops it at
    // 150.
    if (scroll_speed < SCROLL_SPEED) scroll_speed = std::min(SCROLL_SPEED, scroll_speed + delta * SCROLL_SPEED);
    const float step = float(scroll_speed * scroll_speed_multiplier * delta);
    engine::Control* credits = control(*this, "CreditsContainer");
    for (const char* name : {"CreditsContainer", "OutroContainer"}) {
        engine::Control* c = control(*this, name);
        // Top and bottom move by the same step, so the container keeps its height.
        c->set_offset(SIDE_TOP, c->get_offset(SIDE_TOP) - step);
        c->set_offset(SIDE_BOTTOM, c->get_offset(SIDE_BOTTOM) - step);
    }
    const float height = credits->get_combined_minimum_size().y;
    const float y = credits->get_offset(SIDE_TOP);
    // The credits' lower edge has passed the top. At a height of 3000 the music fades below -3000
    // and the screen ends below -3200, about 1.3 seconds later at normal speed.
    if (!music_faded_ && y < -height) {
        music_faded_ = true;
        if (MusicPlayer* music = services().find<MusicPlayer>()) {
            std::shared_ptr<MusicPlayer::Fade> fade = music->fade_out();
            engine::Handle<engine::Node> self(this);
            // The fade can end after this screen has gone. The handle then reads null and the clip
            // is left alone, so music chosen by the next screen isn't replaced.
            fade->finished.connect([self] {
                if (!self.get()) return;
                Services* s = Services::current();
                if (MusicPlayer* m = s ? s->find<MusicPlayer>() : nullptr) m->get_playback().switch_music_clip("Light");
            });
        }
        return;
    }
    if (y < -(height + 200.0f)) {
        // Cleared before finish starts, so later ticks return early and accelerate does nothing
        // during the ending.
        should_scroll = false;
        engine::detach(finish());
    }
}

engine::Task<> Credits::finish() {
    if (finished_) co_return;
    finished_ = true;
    if (!show_outro) {
        navigate_on(true);
        co_return;
    }
    // The closing line is the only content of its container, which rises in its place.
    engine::Control* end = control(*this, "EndGameContainer");
    end->show();
    // The label fades while its container rises, since each effect takes its own node here.
    if (engine::Control* label = control(*this, "EndgameLabel")) fade_and_rise(this, *label, *end, 0.25, ENDGAME_RISE, 20.0);
    if (Audio* audio = services().find<Audio>()) audio->play_fx(Audio::sfx::WIN, {.volume_db = 0.0});
    co_await engine::wait_seconds(NAVIGATE_AFTER_END);
    navigate_on(true);
}

// Ignored before scrolling starts and for one second after a press. Raising the nonce retires the
// timer of the previous press.
void Credits::accelerate() {
    if (!should_scroll || !can_speedup) return;
    can_speedup = false;
    if (Audio* audio = services().find<Audio>()) {
        audio->play_fx(Audio::sfx::SPEEDUP, {.volume_db = 3.0});
        audio->play_fx(Audio::sfx::WAVE_SPAWN, {.volume_db = -10.0});
    }
    if (Transition* t = speedup_.get()) t->set_target(1.0);
    engine::detach(speedup_timer(++speedup_nonce));
}

// A press at 0 s allows another from 1 s. If that comes at 1.5 s, the first timer wakes at 2 s,
// sees a newer nonce and leaves, and the speed drops back at 3.5 s.
engine::Task<> Credits::speedup_timer(std::int64_t nonce) {
    co_await engine::wait_seconds(1.0);
    if (nonce != speedup_nonce) co_return;
    can_speedup = true;
    co_await engine::wait_seconds(1.0);
    if (nonce != speedup_nonce) co_return;
    if (Transition* t = speedup_.get()) t->set_target(0.0);
}

void Credits::close() {
    // Leaving early passes no props to the next route; next_route_props go along only when the
    // credits run to their end.
    if (closable) navigate_on(false);
}

void Credits::navigate_on(bool with_props) {
    if (Router* router = services().find<Router>())
        router->navigate_to_route(RouterService::Route(next_route), with_props ? next_route_props : engine::VariantMap{},
                                  {{"screen_transition_color", ProjectColors::DARK_BACKGROUND}});
}
