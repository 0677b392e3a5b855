#pragma once

#include "framework/ui/paint/CDC.h"

class CWnd;

// The device context of a WM_PAINT handler: it draws on the window over what
// the window shows, clipped to the area being painted, which it erases where
// asked and marks as painted. Made outside a paint it draws nothing.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

protected:
    CWnd* m_pWnd;
};
