/*
 * Keeps one process-wide pointer to the window links, not owned here; AfxWndLinks verifies it
 * before dereferencing.
 */
#include "framework/doc/CWndLinks.h"

#include "framework/core/AfxVerify.h"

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
    VERIFY(g_pWndLinks != nullptr);
    return *g_pWndLinks;
}
