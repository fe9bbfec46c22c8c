/*
 * Turns one SDL event into at most one InputEvent, with nullopt for those the engine ignores.
 * Positions go from window to screen coordinates by taking off the offset and dividing by the
 * scale. Touchpad gestures need memory between calls, kept in gesture_centre, so events must be
 * passed in the order SDL delivers them. That includes touchpad finger events: they yield nothing
 * but end a running gesture.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <cmath>

namespace engine::platform {

namespace {

// SDL keycodes 32 to 126 equal their ASCII characters and go through key_of. Delete is 127, just
// outside that range, so the switch handles it.
Key translate_key(SDL_Keycode k) {
    if (k >= 32 && k < 127) {
        char c = static_cast<char>(k);
        return key_of(c);
    }
    switch (k) {
        case SDLK_BACKSPACE: return Key::BACKSPACE;
        case SDLK_TAB: return Key::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::ENTER;
        case SDLK_ESCAPE: return Key::ESCAPE;
        case SDLK_DELETE: return Key::DELETE;
        case SDLK_LEFT: return Key::LEFT;
        case SDLK_RIGHT: return Key::RIGHT;
        case SDLK_UP: return Key::UP;
        case SDLK_DOWN: return Key::DOWN;
        case SDLK_HOME: return Key::HOME;
        case SDLK_END: return Key::END;
        case SDLK_PAGEUP: return Key::PAGE_UP;
        case SDLK_PAGEDOWN: return Key::PAGE_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::CTRL;
        case SDLK_LALT:
        case SDLK_RALT: return Key::ALT;
        case SDLK_LGUI:
        case SDLK_RGUI: return Key::META;
        default: break;
    }
    // Relies on F1 to F12 being consecutive in Key as they are in SDL: F3 becomes Key::F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    return Key::NONE;
}

// Other buttons, such as the side ones, become NONE, and the caller drops the event.
MouseButton translate_button(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::LEFT;
        case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
        default: return MouseButton::NONE;
    }
}

// A touchpad's fingers are not points on the screen: SDL reports them as
// touches of an indirect device, and its two-finger gestures as
// SDL_MULTIGESTURE. Only a touch screen's touches become TOUCH events.
bool is_touch_screen(SDL_TouchID id) { return SDL_GetTouchDeviceType(id) == SDL_TOUCH_DEVICE_DIRECT; }

// Scroll steps for two fingers moving across the whole pad.
constexpr float PAN_STEPS_PER_PAD = 20.0f;
// A spread of the fingers by a quarter of the pad doubles the view.
constexpr float MAGNIFY_PER_PAD = 4.0f;
// Below this change of finger distance a gesture is a pan, not a magnify.
constexpr float MAGNIFY_THRESHOLD = 0.002f;

// The last centre of a touchpad's two-finger gesture, to turn its moves into pan steps.
struct GestureCentre {
    SDL_TouchID device = 0;
    float x = 0.0f, y = 0.0f;
    // False until a first gesture event arrives, and again after a finger of that device goes down
    // or up.
    bool valid = false;
};
GestureCentre gesture_centre;

// Reads SDL's current modifier state, not the event. Each mask covers the left and the right key.
void set_modifiers(InputEvent& e) {
    SDL_Keymod mod = SDL_GetModState();
    e.shift = (mod & KMOD_SHIFT) != 0;
    e.ctrl = (mod & KMOD_CTRL) != 0;
    e.alt = (mod & KMOD_ALT) != 0;
}

} // namespace

std::optional<InputEvent> translate_sdl_event(const SDL_Event& ev, float scale, Vec2 offset) {
    // With offset (100, 0) and scale 2, window point (300, 50) becomes (100, 25). A scale of zero
    // or less counts as 1 here.
    auto to_screen = [&](float x, float y) { return (Vec2{x, y} - offset) / (scale > 0.0f ? scale : 1.0f); };
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = translate_key(ev.key.keysym.sym);
            if (k == Key::NONE) return std::nullopt;
            InputEvent e = InputEvent::key_event(k, ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
            set_modifiers(e);
            return e;
        }
        case SDL_TEXTINPUT: {
            // First code point of the UTF-8 text; typing delivers one at a time.
            const unsigned char* s = reinterpret_cast<const unsigned char*>(ev.text.text);
            // The lead byte tells the length, and each following byte adds six bits: C3 A9 gives
            // (0x03 << 6) | 0x29 = 0xE9. Empty text or a stray continuation byte leaves cp at 0,
            // and the event is dropped.
            uint32_t cp = 0;
            if (s[0] < 0x80) cp = s[0];
            else if ((s[0] & 0xE0) == 0xC0) cp = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
            else if ((s[0] & 0xF0) == 0xE0) cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            else if ((s[0] & 0xF8) == 0xF0)
                cp = ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            if (cp == 0) return std::nullopt;
            InputEvent e;
            e.type = InputEvent::Type::TEXT;
            e.text_codepoint = cp;
            e.pressed = true;
            return e;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // touch arrives on its own
            MouseButton b = translate_button(ev.button.button);
            if (b == MouseButton::NONE) return std::nullopt;
            InputEvent e = InputEvent::mouse_button_event(b, ev.type == SDL_MOUSEBUTTONDOWN,
                                                          to_screen(float(ev.button.x), float(ev.button.y)));
            // A third quick click also counts as a double click.
            e.double_click = ev.button.clicks >= 2;
            set_modifiers(e);
            return e;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The relative motion is scaled but not shifted, since an offset cancels out in a
            // difference of two points.
            return InputEvent::mouse_motion_event(to_screen(float(ev.motion.x), float(ev.motion.y)),
                                                  Vec2{float(ev.motion.xrel), float(ev.motion.yrel)} / scale);
        }
        case SDL_MOUSEWHEEL: {
            // Purely horizontal scrolling has y == 0 and is ignored.
            if (ev.wheel.y == 0) return std::nullopt;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // One pressed event goes out per wheel event, whatever the size of ev.wheel.y, and no
            // release follows.
            return InputEvent::mouse_button_event(ev.wheel.y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN,
                                                  true, to_screen(float(x), float(y)));
        }
        case SDL_MULTIGESTURE: {
            const SDL_MultiGestureEvent& g = ev.mgesture;
            // Touch screens are excluded because their fingers already arrive as TOUCH events
            // below.
            if (is_touch_screen(g.touchId) || g.numFingers != 2) return std::nullopt;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const Vec2 at = to_screen(float(x), float(y));
            const bool continues = gesture_centre.valid && gesture_centre.device == g.touchId;
            // A gesture's first event has no earlier centre, so its move counts as zero; otherwise
            // the view would jump from where the last gesture ended.
            const Vec2 moved = continues ? Vec2{g.x - gesture_centre.x, g.y - gesture_centre.y} : Vec2{};
            // Stored before the returns below, so magnify steps update it too. Otherwise the next
            // pan would include all the movement made during the pinch.
            gesture_centre = {g.touchId, g.x, g.y, true};
            // A dDist of 0.05 gives the factor 1 + 0.05 * 4 = 1.2, and -0.05 gives 0.8. Magnifying
            // wins over panning when both happen in one event.
            if (std::abs(g.dDist) >= MAGNIFY_THRESHOLD)
                return InputEvent::magnify_gesture_event(at, 1.0f + g.dDist * MAGNIFY_PER_PAD);
            if (!continues || (moved.x == 0.0f && moved.y == 0.0f)) return std::nullopt;
            // Moving the centre by a tenth of the pad gives 0.1 * 20 = 2 steps.
            return InputEvent::pan_gesture_event(at, moved * PAN_STEPS_PER_PAD);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (!is_touch_screen(ev.tfinger.touchId)) {
                // A finger landing or lifting shifts the centre without any real movement, so the
                // next gesture event has to start afresh. Plain motion leaves the gesture running.
                if (ev.type != SDL_FINGERMOTION && gesture_centre.device == ev.tfinger.touchId)
                    gesture_centre.valid = false;
                return std::nullopt;
            }
            // Finger coordinates are normalised to the window.
            SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GL_GetCurrentWindow();
            // Without a window the size stays 1 by 1, which leaves the normalised values
            // unchanged.
            int ww = 1, wh = 1;
            if (w) SDL_GetWindowSize(w, &ww, &wh);
            Vec2 p = to_screen(ev.tfinger.x * ww, ev.tfinger.y * wh);
            InputEvent e;
            // TOUCH stands for both down and up, told apart by `pressed`; drags count as pressed.
            e.type = ev.type == SDL_FINGERMOTION ? InputEvent::Type::TOUCH_DRAG : InputEvent::Type::TOUCH;
            e.pressed = ev.type != SDL_FINGERUP;
            // SDL's finger id has 64 bits; keeping the low 31 makes an index that fits an int and
            // is never negative.
            e.touch_index = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
            e.position = p;
            e.relative = Vec2{ev.tfinger.dx * ww, ev.tfinger.dy * wh} / scale;
            return e;
        }
        default: return std::nullopt;
    }
}

} // namespace engine::platform
