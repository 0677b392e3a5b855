#pragma once

#include "framework/ui/CDC.h"

class CWnd;

// The device context of a WM_PAINT handler: it draws on the window's picture,
// clipped to the area being painted, and that area counts as painted once the
// handler returns.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

protected:
    CWnd* m_pWnd;
};
