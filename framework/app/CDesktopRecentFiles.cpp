/*
 * Holds one process-wide pointer to the desktop's recent-file list, null until a caller sets it.
 */
#include "framework/app/CDesktopRecentFiles.h"

namespace
{
CDesktopRecentFiles* g_pDesktopRecentFiles = nullptr;
}

CDesktopRecentFiles* AfxGetDesktopRecentFiles()
{
    return g_pDesktopRecentFiles;
}

void AfxSetDesktopRecentFiles(CDesktopRecentFiles* pDesktopRecentFiles)
{
    g_pDesktopRecentFiles = pDesktopRecentFiles;
}
