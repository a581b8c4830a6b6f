/*
 * Translates between Key values, SDL key codes and SDL key names through a single table searched
 * from the top. Names are first resolved to a key code by SDL and then looked up like the code of
 * a key event, so both routes accept the same set of keys.
 */
#include "platform/input/key.h"

#include <SDL_keyboard.h>

#include <string>

namespace engine {
namespace {

// One row ties together the three forms of a key. The name is a string literal, so the view
// KeyName returns stays valid for the whole run.
struct KeyEntry {
    Key key;
    SDL_Keycode code;
    const char* name;  // SDL's name; SDL_GetKeyName reuses one buffer for letters and digits
};

// A Key value without a row here can't be reached from SDL events or names, and KeyName gives it
// an empty name. Row order is free as long as no key or code appears twice.
constexpr KeyEntry kKeys[] = {
    {Key::A, SDLK_a, "A"},
    {Key::B, SDLK_b, "B"},
    {Key::C, SDLK_c, "C"},
    {Key::D, SDLK_d, "D"},
    {Key::E, SDLK_e, "E"},
    {Key::F, SDLK_f, "F"},
    {Key::G, SDLK_g, "G"},
    {Key::H, SDLK_h, "H"},
    {Key::I, SDLK_i, "I"},
    {Key::J, SDLK_j, "J"},
    {Key::K, SDLK_k, "K"},
    {Key::L, SDLK_l, "L"},
    {Key::M, SDLK_m, "M"},
    {Key::N, SDLK_n, "N"},
    {Key::O, SDLK_o, "O"},
    {Key::P, SDLK_p, "P"},
    {Key::Q, SDLK_q, "Q"},
    {Key::R, SDLK_r, "R"},
    {Key::S, SDLK_s, "S"},
    {Key::T, SDLK_t, "T"},
    {Key::U, SDLK_u, "U"},
    {Key::V, SDLK_v, "V"},
    {Key::W, SDLK_w, "W"},
    {Key::X, SDLK_x, "X"},
    {Key::Y, SDLK_y, "Y"},
    {Key::Z, SDLK_z, "Z"},
    {Key::Num0, SDLK_0, "0"},
    {Key::Num1, SDLK_1, "1"},
    {Key::Num2, SDLK_2, "2"},
    {Key::Num3, SDLK_3, "3"},
    {Key::Num4, SDLK_4, "4"},
    {Key::Num5, SDLK_5, "5"},
    {Key::Num6, SDLK_6, "6"},
    {Key::Num7, SDLK_7, "7"},
    {Key::Num8, SDLK_8, "8"},
    {Key::Num9, SDLK_9, "9"},
    {Key::Space, SDLK_SPACE, "Space"},
    {Key::Return, SDLK_RETURN, "Return"},
    {Key::Escape, SDLK_ESCAPE, "Escape"},
    {Key::Backspace, SDLK_BACKSPACE, "Backspace"},
    {Key::Tab, SDLK_TAB, "Tab"},
    {Key::Left, SDLK_LEFT, "Left"},
    {Key::Right, SDLK_RIGHT, "Right"},
    {Key::Up, SDLK_UP, "Up"},
    {Key::Down, SDLK_DOWN, "Down"},
    {Key::F1, SDLK_F1, "F1"},
    {Key::F2, SDLK_F2, "F2"},
    {Key::F3, SDLK_F3, "F3"},
    {Key::F4, SDLK_F4, "F4"},
    {Key::F5, SDLK_F5, "F5"},
    {Key::F6, SDLK_F6, "F6"},
    {Key::F7, SDLK_F7, "F7"},
    {Key::F8, SDLK_F8, "F8"},
    {Key::F9, SDLK_F9, "F9"},
    {Key::F10, SDLK_F10, "F10"},
    {Key::F11, SDLK_F11, "F11"},
    {Key::F12, SDLK_F12, "F12"},
    {Key::LeftShift, SDLK_LSHIFT, "Left Shift"},
    {Key::RightShift, SDLK_RSHIFT, "Right Shift"},
    {Key::LeftCtrl, SDLK_LCTRL, "Left Ctrl"},
    {Key::RightCtrl, SDLK_RCTRL, "Right Ctrl"},
    {Key::LeftAlt, SDLK_LALT, "Left Alt"},
    {Key::RightAlt, SDLK_RALT, "Right Alt"},
    {Key::Back, SDLK_AC_BACK, "AC Back"},
};

}  // namespace

// Key codes follow the keyboard layout rather than the physical position, so Key::A is the key
// that types "a" in the current layout.
Key KeyFromSdl(int sdlKeycode) {
    for (const KeyEntry& e : kKeys) {
        if (e.code == sdlKeycode) return e.key;
    }
    return Key::Unknown;
}

// The view is copied into a string because SDL needs a terminated one. SDL answers an unrecognised
// name with SDLK_UNKNOWN, which has no row, so it ends as Key::Unknown, as does a key SDL knows
// but the table lacks, such as "Delete".
Key KeyFromName(std::string_view name) {
    // SDL's name table needs no initialised video subsystem, so headless runs read it too.
    return KeyFromSdl(SDL_GetKeyFromName(std::string(name).c_str()));
}

std::string_view KeyName(Key key) {
    for (const KeyEntry& e : kKeys) {
        if (e.key == key) return e.name;
    }
    return {};
}

}  // namespace engine
