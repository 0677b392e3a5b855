#pragma once

// The frame's menu bar: Qt menus made from the frame's menu model, whose
// items are brought to the model's states by their update handlers.

class CFrameWnd;

// Makes the frame's menu bar from its menu (called while the frame is created).
void AfxBuildMenuBar(CFrameWnd& frame);
// Updates the items of the menu bar's closed pop-ups (their update handlers
// run) so that they hold the states they would show when opened.
void AfxRefreshMenuBar(CFrameWnd& frame);
