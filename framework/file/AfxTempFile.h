#pragma once

// The temporary files that the program writes beside a file it replaces: a
// save's copy (CMirrorFile) and the settings store's new text. Each is marked
// as the program's (an extended attribute) and locked before it has a name,
// and keeps the mark until it has taken the file's place, so that one that a
// killed process left behind can be proven the program's. A leftover is removed only while
// it is still the very file that was examined.

#include <functional>
#include <string>

namespace AfxTempFile
{
// The extended attribute that marks a temporary file as the program's:
// user.<program name>.save-copy.
std::string Mark();
// How old a marked file must be before it is taken for a leftover, in
// seconds: a running write keeps its file young, and locked.
inline constexpr long kStaleSeconds = 60;

// Makes a private (0600) file in strFolder, open for nAccess (O_WRONLY or
// O_RDWR), marked and locked, and then gives it the first name that no file
// has among fnName(0), fnName(1), ... fnName(nTries - 1). Its descriptor,
// with its name in strPath; or -1 with errno. Where the file system makes no
// unnamed files, the file is made under its name and marked a moment later.
int Create(const std::string& strFolder, const std::function<std::string(unsigned)>& fnName,
           unsigned nTries, int nAccess, std::string& strPath);
// Drops the mark of a file that has taken the place of the file it replaces.
void Unmark(int fd);
// Makes the rename that put such a file in place durable by flushing its
// folder. The new content is in place already, so a failure is ignored.
void SyncFolder(const std::string& strFolder);
// Removes strPath when it is a leftover: a regular file of this user,
// marked, last written kStaleSeconds ago or more and locked by nobody. It is
// moved to a private name first and removed only when that is still the file
// examined; a file that was moved onto strPath in the meantime is put back.
void RemoveIfLeftover(const std::string& strPath);
} // namespace AfxTempFile
