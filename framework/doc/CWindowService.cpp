/*
 * Gives the installed window service as a reference, verifying first that it exists.
 */
#include "framework/doc/CWindowService.h"

#include "framework/core/AfxVerify.h"

CWindowService& AfxWindowService()
{
    CWindowService* pService = AfxGetWindowService();
    VERIFY(pService != nullptr);
    return *pService;
}
