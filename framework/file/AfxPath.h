#pragma once

#include <string>

// Paths use "/" and compare exactly: Linux names are case-sensitive.

// The absolute form of a path, naming the file that the kernel finds for it:
// relative to the current folder, repeated "/" and "." folded, and the part
// up to the last ".." resolved through its symbolic links (".." after a link
// goes up from where the link leads). The rest keeps its links, the last
// component's included. False when it cannot be formed (an empty path, one
// with a zero byte, a relative one without a current folder).
bool AfxFullPath(std::string& strFullPath, const std::string& strPath);

// A name as a launcher may quote it: one that begins with a double quote
// loses it and everything from its last double quote on; any other name is
// a file name as it stands, quotes included.
std::string AfxUnquoteName(const std::string& strName);

// Whether a path is longer than the system takes (PATH_MAX bytes with the
// terminating zero). Such a name is refused, never shortened into another.
bool AfxIsPathTooLong(const std::string& strPath);

// Whether two full paths name the same file, as their texts.
bool AfxComparePath(const std::string& strPath1, const std::string& strPath2);

// The display title of a file: its last component, extension included.
std::string AfxGetFileTitle(const std::string& strPathName);

// The folder part of a path: everything before its last "/", "/" for a file
// in the root, "." for a bare name.
std::string AfxGetFolder(const std::string& strPathName);

// A per-user folder of the desktop's base-directory scheme: the variable
// pszVariable when it holds an absolute path, else the home folder ($HOME,
// or the user database's entry) joined with pszHomeDefault (".local/state",
// say). Empty when there is no home folder.
std::string AfxGetUserBaseFolder(const char* pszVariable, const char* pszHomeDefault);
