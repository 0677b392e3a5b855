#pragma once

#include "framework/core/AfxTypes.h"

// The value types of the settings store, numbered as the registry numbers them.
inline constexpr UINT REG_NONE = 0;
inline constexpr UINT REG_SZ = 1;
inline constexpr UINT REG_EXPAND_SZ = 2;
inline constexpr UINT REG_BINARY = 3;
inline constexpr UINT REG_DWORD = 4;
inline constexpr UINT REG_MULTI_SZ = 7;
