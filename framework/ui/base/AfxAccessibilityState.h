#pragma once

// Whether an assistive technology is looking at the program: what only it
// reads (closed menus) is kept up to date only then. Tests without a window
// system's accessibility bridge may claim one.
bool AfxIsAccessibilityActive();
void AfxClaimAccessibilityActive(bool bActive);
