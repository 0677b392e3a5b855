#pragma once

#include "framework/file/CFile.h"

#include <string>

// The file of a document. For loading it is a plain file. A save over an
// existing file writes a temporary copy ("MFC", hexadecimal digits, ".TMP")
// in the target's folder, which Close makes durable and renames over the
// target; when the target is a symbolic link, the file it leads to is
// replaced, never the link. Abort, or any failure before the rename, deletes
// the copy and leaves the target as it was. The target is written directly
// only when it does not exist yet or no copy can be made in its folder.
//
// A save takes the sharing lock on the target itself, so that a load of the
// target by another open is a sharing violation, as with a plain file.
class CMirrorFile : public CFile
{
    DECLARE_DYNAMIC(CMirrorFile)

public:
    CMirrorFile() = default;
    // Abandons a save that was not closed: the copy is deleted.
    ~CMirrorFile() override;

    // With modeCreate, the save described above; a target that is read-only
    // (CFile::GetStatus) is refused as access denied. Otherwise a plain open.
    bool Open(const std::string& strFileName, UINT nOpenFlags,
              CFileException* pError = nullptr) override;
    // Flushes, closes and, for a copy, renames it over the target and flushes
    // the folder. Raises the failure of any step, with the target's name;
    // the copy is then deleted.
    void Close() override;
    void Abort() override;

    // The temporary copy being written, or empty when there is none.
    const std::string& GetMirrorName() const { return m_strMirrorName; }

protected:
    // Creates a new copy in the folder; its descriptor, or hFileNull with
    // errno when no copy can be made there.
    static int CreateMirror(const std::string& strFolder, std::string& strMirrorName);
    void ReleaseTargetLock();

    std::string m_strMirrorName;   // the copy while one is in use
    std::string m_strTargetName;   // the file that the copy replaces
    int m_hTargetLock = hFileNull; // an open of the target holding its lock
    bool m_bWriting = false;       // opened for writing: Close flushes
};
