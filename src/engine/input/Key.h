#pragma once
// Keyboard keys and game-controller buttons the game reads, independent of the windowing library.

namespace engine {

enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    AndroidBack,
    // Game controller buttons, any controller.
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder,
    PadDPadUp, PadDPadDown, PadDPadLeft, PadDPadRight,
    Count
};

}  // namespace engine
