#pragma once

#include <string>

// Paths use "/" and compare exactly: Linux names are case-sensitive.

// The absolute, lexically normalised form of a path: relative to the current
// folder, with "." and ".." removed and repeated "/" folded; symbolic links
// are kept. False when it cannot be formed (an empty path, no current folder).
bool AfxFullPath(std::string& strFullPath, const std::string& strPath);

// Whether two full paths name the same file, as their texts.
bool AfxComparePath(const std::string& strPath1, const std::string& strPath2);

// The display title of a file: its last component, extension included.
std::string AfxGetFileTitle(const std::string& strPathName);

// The folder part of a path: everything before its last "/", "/" for a file
// in the root, "." for a bare name.
std::string AfxGetFolder(const std::string& strPathName);
