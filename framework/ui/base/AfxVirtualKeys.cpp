#include "framework/ui/base/AfxVirtualKeys.h"

#include "framework/resource/AfxKeys.h"
#include "framework/resource/CAcceleratorTable.h"

UINT AfxModifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    UINT nFlags = 0;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= CAcceleratorTable::fShift;
    if (modifiers & Qt::ControlModifier)
        nFlags |= CAcceleratorTable::fControl;
    if (modifiers & Qt::AltModifier)
        nFlags |= CAcceleratorTable::fAlt;
    return nFlags;
}

unsigned AfxVirtualKeyFromQt(int nQtKey)
{
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z)
        return static_cast<unsigned>(nQtKey); // 'A' to 'Z'
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9)
        return static_cast<unsigned>(nQtKey); // '0' to '9'
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(nQtKey - Qt::Key_F1);
    switch (nQtKey)
    {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}
