#pragma once

#include "framework/resource/AfxKeys.h"

#include <functional>

// The toggle state of the lock keys. On X11 a key whose light the keymap
// binds (to a locked modifier, as the usual keymap does for Caps Lock and Num
// Lock) follows that light: the X server's keyboard indicators, kept in
// memory and updated from the server's reports of their changes. A key whose
// light nothing drives (Scroll Lock in the usual keymap), and every key where
// there is no X display (offscreen, Wayland), follows the program's own
// presses instead: off at first, each press toggles it; presses made while
// another program has the focus are not seen. Tests put in their own source.
class CLockKeys
{
public:
    using Source = std::function<bool(int nVirtKey)>;

    // Whether the key's toggle is on.
    static bool IsToggled(int nVirtKey);
    // Replaces the keyboard as the source of the state; an empty source
    // restores the keyboard.
    static void SetSource(Source source);
};

// Bit 0 set while the key's toggle is on, as the classic key-state call gives it.
short AfxGetKeyState(int nVirtKey);
