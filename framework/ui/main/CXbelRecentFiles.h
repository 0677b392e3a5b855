#pragma once

#include "framework/app/CDesktopRecentFiles.h"

#include <cstdint>
#include <string>

struct _GBookmarkFile; // GLib's GBookmarkFile

// The desktop's recent files as the freedesktop bookmark file
// (recently-used.xbel) that GTK and KDE programs share, read and written
// through GLib's GBookmarkFile.
//
// An entry carries the file's URI, the type application/octet-stream and
// this program as one of the applications that used it (its desktop id and
// command line, a count and a time). A second add of the same file updates
// that entry; other programs' entries stay as they were.
//
// A missing file (or folder) is made, readable by the user alone. A file
// that cannot be read (no regular file, too large, not readable, another
// user's) or parsed is left exactly as it is and the add is dropped, so that no entry of
// another program is lost; the first such failure of a run is told in one
// line on standard error. The file is
// replaced atomically; a symbolic link keeps leading to the file it names.
class CXbelRecentFiles : public CDesktopRecentFiles
{
public:
    // strFileName: the bookmark file; strAppName: the application's desktop
    // id; strExec: its command line, %f standing for the file's path.
    CXbelRecentFiles(std::string strFileName, std::string strAppName, std::string strExec);

    // The desktop's file: $XDG_DATA_HOME/recently-used.xbel, with
    // ~/.local/share where the variable is unset, empty or relative. Empty
    // when neither is known.
    static std::string DefaultFileName();

    void Add(const std::string& strPathName) override;

    // A larger file is left alone: it is not a list of recent files.
    static constexpr std::int64_t kMaxFileSize = 64 * 1024 * 1024;

private:
    enum class ReadResult
    {
        Read,    // strData holds the file
        Missing, // no file by that name yet
        Refused, // strReason says why it is left alone
    };
    // Reads the file into pBookmarks; false (and told) when it is left alone.
    bool Load(_GBookmarkFile* pBookmarks);
    // Replaces the file with pBookmarks; told when it cannot.
    void Save(_GBookmarkFile* pBookmarks);
    ReadResult ReadFile(std::string& strData, std::string& strReason) const;
    // Whether a new file may be made in the folder (or in the nearest folder
    // above it that exists): a process of root's only in a folder of root's.
    static bool MayMakeIn(const std::string& strFolder);
    // The file the new content replaces: where a symbolic link leads.
    std::string WriteTarget() const;
    // One line on standard error, the first time only: what went wrong, and
    // that nothing changed.
    void Report(const std::string& strWhat);

    std::string m_strFileName;
    std::string m_strAppName;
    std::string m_strExec;
    bool m_bReported = false;
};
