/*
 * Keeps one global pointer to the window operations, which it does not own; it must be set before
 * AfxWndLinks is called.
 */
#include "framework/doc/CWndLinks.h"

#include "framework/core/AfxAssert.h"

namespace
{
CWndLinks* g_pWndLinks = nullptr;
}

CWndLinks* AfxGetWndLinks()
{
    return g_pWndLinks;
}

void AfxSetWndLinks(CWndLinks* pLinks)
{
    g_pWndLinks = pLinks;
}

CWndLinks& AfxWndLinks()
{
    ASSERT(g_pWndLinks != nullptr);
    return *g_pWndLinks;
}
