#pragma once

#include "framework/file/AfxTempFile.h"
#include "framework/file/CFile.h"

#include <string>
#include <vector>

// The file of a document. For loading it is a plain file. A save over an
// existing file writes a temporary copy ("MFC", hexadecimal digits, ".TMP")
// in the target's folder, gives it the target's identity (CFileIdentity),
// and Close makes it durable and renames it over the target; when the
// target is a symbolic link, the file it leads to (AfxFollowLinks) is
// replaced, never the link. Abort, or any failure before the rename,
// deletes the copy and leaves the target as it was.
//
// A rename would change the file, so the target is written in place instead
// when the copy cannot take its whole identity, when other names share its
// bytes (hard links), when no copy can be made in its folder, and when the
// folder refuses the rename (a sticky folder, a mount point). In place, the
// new bytes are kept until Close, which writes them over the old ones
// without emptying the file first, then cuts it to their length and flushes
// it. A new file, or one that is no regular file, is written directly.
//
// A copy carries a mark of this program's from before it has a name until
// it has the target's (AfxTempFile), so that a copy left by a save that was
// killed can be told from anyone else's file; a save first removes such
// leftovers from the folder when they are the user's, marked, older than a
// minute and no save holds them. A target whose own name has the copies'
// form is written in place, so that it is never marked.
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
    // In place, the bytes are kept for Close; through a copy, they are also
    // written to it.
    void Write(const void* lpBuf, UINT nCount) override;
    // Flushes, closes and, for a copy, renames it over the target and flushes
    // the folder; in place, writes the kept bytes. Raises the failure of any
    // step, with the target's name; the copy is then deleted.
    void Close() override;
    void Abort() override;

    // The temporary copy being written, or empty when there is none.
    const std::string& GetMirrorName() const { return m_strMirrorName; }
    // Whether the save writes over the target's own bytes at Close.
    bool WritesInPlace() const { return m_eRoute == Route::InPlace; }

    // The extended attribute that marks a copy as this program's.
    static std::string MirrorMark() { return AfxTempFile::Mark(); }
    // How old a marked copy must be before a save may remove it, in seconds.
    static constexpr long kStaleSeconds = AfxTempFile::kStaleSeconds;

protected:
    enum class Route
    {
        Plain,   // a load, or a file written directly
        Mirror,  // through a temporary copy
        InPlace, // over the target's own bytes
    };

    // Creates a new copy in the folder; its descriptor, or hFileNull with
    // errno when no copy can be made there.
    static int CreateMirror(const std::string& strFolder, std::string& strMirrorName);
    // Removes the copies in the folder that saves of this user left behind
    // (see above); anything that cannot be proven one is left alone.
    static void RemoveStaleMirrors(const std::string& strFolder);
    // Releases the target's lock and fills *pError (when given) with the
    // failure, about the name as given; returns false.
    bool FailOpen(int nCause, int nOsError, CFileException* pError);
    // Opens the target, for its identity and the sharing lock of
    // nOpenFlags, which it takes; false (nothing held) with *pError filled.
    bool LockTarget(const std::string& strTarget, UINT nOpenFlags, CFileException* pError);
    // Takes the rename route for the locked target of status st where the
    // copy can become the file (see above); false when the save goes in
    // place instead.
    bool OpenMirror(const struct stat& st);
    // Opens the target for the in-place route; false (the target's lock
    // released) with *pError filled.
    bool OpenInPlace(CFileException* pError);
    // Makes the copy durable, renames it over the target and then drops its
    // mark; a refused rename turns the save to the in-place route. Raises
    // its failure.
    void RenameMirror();
    // Deletes the copy and turns the save to the in-place route.
    void WriteInPlaceInstead();
    // The in-place write of m_content, flushed; raises its failure.
    void WriteInPlace();
    void ReleaseTargetLock();

    Route m_eRoute = Route::Plain;
    std::vector<unsigned char> m_content; // what a save wrote, for the in-place route
    std::string m_strMirrorName;          // the copy while one is in use
    std::string m_strTargetName;          // the file that the copy replaces
    int m_hTargetLock = hFileNull;        // an open of the target holding its lock
    bool m_bWriting = false;              // opened for writing: Close flushes
};
