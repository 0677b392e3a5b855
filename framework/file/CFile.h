#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/core/CObject.h"

#include <cstdint>
#include <string>

class CFileException;
struct stat;
struct CFileStatus;

// A file opened through the operating system, unbuffered. Every failure is a
// CFileException that carries the cause, errno and the file's name as given.
//
// Sharing modes are advisory locks taken without waiting: shareDenyWrite a
// shared lock, shareExclusive and shareDenyRead an exclusive one; a lock that
// another open holds is a sharing violation.
class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    enum Attribute : unsigned char
    {
        normal = 0x00,
        readOnly = 0x01,
        directory = 0x10,
    };

    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file; raises the CFileException of a failure.
    CFile(const std::string& strFileName, UINT nOpenFlags);
    // Abandons a file that is still open; never raises.
    ~CFile() override;

    // Opens the file. False on failure, with *pError (when given) describing
    // it. A file opened for writing that has no write permission bit at all
    // is refused as access denied, even to root.
    virtual bool Open(const std::string& strFileName, UINT nOpenFlags,
                      CFileException* pError = nullptr);

    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes; a write that takes fewer is a full disk.
    virtual void Write(const void* lpBuf, UINT nCount);
    // Makes what was written durable (fsync).
    virtual void Flush();
    virtual std::uint64_t GetLength() const;
    // Closes the file; a failure of the close is raised.
    virtual void Close();
    // Closes the file without raising anything.
    virtual void Abort();

    // The name the file was opened with.
    virtual std::string GetFilePath() const { return m_strFileName; }

    // The status of a named file: false when it cannot be queried. A file
    // with no write permission bit at all, or one that this process may not
    // write, has the readOnly attribute.
    static bool GetStatus(const std::string& strFileName, CFileStatus& rStatus);

    int m_hFile = hFileNull;

protected:
    // The descriptor closed; returns the errno of a failed close, else 0.
    int CloseHandle();
    // The flock operation of a sharing mode, or 0 for none.
    static int LockOf(UINT nOpenFlags);
    // The read-only rule, for a file of status st: no write bit at all, or a
    // file that this process may not write (so root sees it read-only too).
    static bool IsReadOnly(const std::string& strFileName, const struct stat& st);

    std::string m_strFileName;
    // A regular file opened for reading under a lock that keeps writers out
    // cannot change while it is open: its length is the one the open found,
    // and a read that reaches it is at the end without asking again.
    bool m_bLengthKnown = false;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPosition = 0; // bytes read so far
};
