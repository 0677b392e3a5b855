#pragma once

#include <string>
#include <sys/stat.h>

// Where a name leads through symbolic links: the one rule of every step that
// acts on the file behind a link (the open of a shortcut, a save, the
// settings store, the desktop's recent-file list). A link is followed to the
// name it holds (a relative one read from the link's folder), and that name
// the same way, to the first name that is no link; a dangling link leads to
// the missing name it holds, where a create through the link makes the
// file. Every name reached through a link is made full (AfxFullPath); a name
// that is no link stays as given. Links in the folders on the way are the
// kernel's to resolve. At most 40 links are followed, as the kernel follows
// them, so a loop is found.
//
// What to do where the chain cannot be followed is the caller's: a save
// fails with its cause, the others use the name as given, whose own use
// then fails as the kernel says.
struct CLinkEnd
{
    // Where the chain ends; the name as given when it could not be followed.
    std::string strPath;
    // False when a link on the way could not be read, or the chain did not
    // end (ELOOP); nError says why.
    bool bFollowed = true;
    // 0 when st is the status of strPath (never a link). Otherwise the errno
    // of a chain that could not be followed, or of the end's status that
    // could not be taken (ENOENT at a dangling link's end).
    int nError = 0;
    struct stat st = {};
};

CLinkEnd AfxFollowLinks(const std::string& strPath);
