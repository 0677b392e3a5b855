#include "framework/ui/base/AfxAccessibilityState.h"

#include <QAccessible>

namespace
{
bool g_bClaimedActive = false;
} // namespace

bool AfxIsAccessibilityActive()
{
    return g_bClaimedActive || QAccessible::isActive();
}

void AfxClaimAccessibilityActive(bool bActive)
{
    g_bClaimedActive = bActive;
}
