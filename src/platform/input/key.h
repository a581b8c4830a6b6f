#pragma once
// The keys the game can ask about, named as SDL names them ("Space", "A", "Left", "F1").

#include <string_view>

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Back,  // a phone's back button
    Count
};

/// The key an SDL key name stands for (case-insensitive), or Key::Unknown.
Key KeyFromName(std::string_view name);
/// The SDL name of a key ("Space"); empty for Key::Unknown.
std::string_view KeyName(Key key);
/// The key of an SDL key code, or Key::Unknown for keys the game does not use.
Key KeyFromSdl(int sdlKeycode);

}  // namespace engine
