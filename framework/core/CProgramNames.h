#pragma once

#include <string>

// The names by which the program is known outside itself, which the framework
// writes into what it keeps and says: the program gives them (its application
// object's m_programNames, handed over by AfxWinInit) before the framework
// stores or says anything. They name what users keep between runs, so a
// program keeps them once chosen.
//
// Until a program gives its own, the framework uses neutral ones ("afx", no
// desktop entry, no file extension), so that a test without the program keeps
// its files apart from the program's.
struct CProgramNames
{
    // The short name: the folders of the settings ($XDG_CONFIG_HOME/<name>)
    // and of the recovery files ($XDG_STATE_HOME/<name>), the mark of the
    // temporary files (user.<name>.save-copy), the program file in the
    // desktop entry's command, and the prefix of the desktop recent-file
    // list's line on standard error. The application's own lines begin with
    // the name it was started by (CWinApp::m_strExeName), which is this one
    // only when the command line gives none.
    std::string strName = "afx";
    // The desktop entry's id (<id>.desktop), which the window system and the
    // desktop's recent files know the program by.
    std::string strDesktopId;
    // The extension of the program's documents (with its dot), which the
    // recovery files take.
    std::string strDocumentExt;
    // What the program does, in the one line of its usage (--help) that
    // follows the command's form; none when empty.
    std::string strSummary;
};

// The names in use; the neutral ones until AfxSetProgramNames.
const CProgramNames& AfxGetProgramNames();
void AfxSetProgramNames(const CProgramNames& names);
