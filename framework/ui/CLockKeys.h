#pragma once

#include "framework/resource/AfxKeys.h"

#include <functional>

// The toggle state of the lock keys, as the keyboard's indicators show it.
// On X11 it comes from the X server's keyboard indicators, kept in memory and
// updated from the server's reports of their changes; where there is no
// X display (offscreen, Wayland) every key counts as off. Tests put in their
// own source.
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
