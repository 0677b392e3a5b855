#pragma once

// Qt side: the accessible interfaces of the framework's own widgets, which Qt
// cannot read from stock widgets: the items of tool bars, views, bars and
// their small floating frames. Installed once, after the QApplication exists;
// Qt asks for an interface whenever an assistive technology looks at a widget.

#include "framework/ui/base/AfxAccessibilityState.h"

#include <string>

class CControlBar;

void AfxInstallAccessibility();

// A bar's name: the text of the menu item that shows and hides it (the bar's
// identifier is that item's command), without its mnemonic; empty without one.
std::string AfxGetBarName(const CControlBar& bar);
// Removes the mnemonic marks of a menu text ("도구 모음(&T)": "도구 모음",
// "&Hide": "Hide") and what follows a tab (the key).
std::string AfxStripMnemonic(const std::string& strText);
