#pragma once

// The translation of Qt's keys and modifiers into the virtual-key codes and
// modifier flags of the accelerator tables.

#include "framework/core/AfxTypes.h"

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key without one.
unsigned AfxVirtualKeyFromQt(int nQtKey);
// The accelerator table's shift, control and alt flags of Qt's modifiers.
UINT AfxModifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
