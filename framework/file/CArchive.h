#pragma once

#include "framework/core/AfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;

// A buffered, one-direction byte stream over an open file. Integers are
// stored as 4 bytes, least significant first, on every host.
//
// Storing: bytes collect in the buffer; a write that does not fit completes
// the buffer, the full buffer goes to the file, and the rest starts it anew.
// Loading: the buffer is refilled when it holds less than asked; the bytes
// not yet read move to its start and the file is read to fill it.
//
// A write on a loading archive raises CArchiveException::readOnly, a read on
// a storing one CArchiveException::writeOnly; failures of the file are its
// own CFileException, passed on unchanged.
class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4,
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Unless bNoFlushOnDelete, a storing archive that was not closed writes
    // out its buffer first (a failure is dropped); the file stays open.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Reads up to nMax bytes; fewer only at the end of the file, which is no
    // failure.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Storing: writes the buffered bytes to the file.
    void Flush();
    // Flushes a storing archive, then detaches the file, which stays open.
    void Close();
    // Detaches the file without writing anything; never raises. A read or
    // write on a detached archive raises CArchiveException::genericException.
    void Abort();

    CArchive& operator<<(std::int32_t n);
    CArchive& operator<<(UINT n);
    // Raise CArchiveException::endOfFile when fewer than 4 bytes remain.
    CArchive& operator>>(std::int32_t& n);
    CArchive& operator>>(UINT& n);

    // Loading: makes at least nBytesNeeded more bytes buffered when the file
    // has them; returns how many are buffered then.
    UINT FillBuffer(UINT nBytesNeeded);

    std::string m_strFileName; // for messages; empty unless set by the user

private:
    void CheckStoring() const;
    void CheckLoading() const;
    void WriteBuffer();
    void WriteUInt32(std::uint32_t n);
    std::uint32_t ReadUInt32();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<unsigned char> m_buffer;
    std::size_t m_nCur = 0; // next byte to read or write
    std::size_t m_nMax = 0; // loading: end of the buffered bytes
};
