#include "framework/doc/CWindowService.h"

#include "framework/core/AfxAssert.h"

CWindowService& AfxWindowService()
{
    CWindowService* pService = AfxGetWindowService();
    ASSERT(pService != nullptr);
    return *pService;
}
