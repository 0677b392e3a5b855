#pragma once

#include "framework/core/CService.h"

#include <string>

// The desktop's own list of recently used files, which file managers, file
// dialogs and launchers of every program read. The application adds each
// file that enters its recent-file list; the window layer implements the
// list and installs it for the run.
class CDesktopRecentFiles
{
public:
    virtual ~CDesktopRecentFiles() = default;

    // Records that the program used the file at this full path. Never fails
    // the caller: whatever goes wrong leaves the desktop's list as it was.
    virtual void Add(const std::string& strPathName) = 0;
};

// The desktop's list in use; null until one is installed (CServiceInstall),
// and in tests that install none.
inline CDesktopRecentFiles* AfxGetDesktopRecentFiles()
{
    return CService<CDesktopRecentFiles>::Get();
}
