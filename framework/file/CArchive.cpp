/*
 * Moves bytes between a caller and a CFile through one buffer of fixed size, in one direction.
 * m_nCur serves both: storing, it counts the bytes waiting to be written; loading, it is the read
 * position, with m_nMax as the end. The integer operators build on Write and FillBuffer, so they
 * share the buffer with raw bytes and keep their order. A null m_pFile marks a detached archive,
 * which the two checks refuse.
 */
#include "framework/file/CArchive.h"

#include "framework/file/CArchiveException.h"
#include "framework/file/CFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// Sizes below this, zero and negative ones included, are raised to it. ReadUInt32 needs room for 4
// bytes, and Write could not advance with an empty buffer.
constexpr int kMinBufSize = 128;
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode),
      m_buffer(static_cast<std::size_t>(std::max(nBufSize, kMinBufSize)))
{
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring() && (m_nMode & bNoFlushOnDelete) == 0)
    {
        try
        {
            Flush();
        }
        catch (...)
        {
            // A destructor cannot report; Close is the call that does.
        }
    }
    Abort();
}

void CArchive::CheckStoring() const
{
    // Tested before the direction, so a detached archive reports genericException whichever way it
    // was opened.
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::CheckLoading() const
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::WriteBuffer()
{
    if (m_nCur == 0)
        return;
    const auto nCount = static_cast<UINT>(m_nCur);
    // Reset before the write: if the file raises, these bytes are dropped, and the destructor's
    // Flush does not try them again.
    m_nCur = 0;
    m_pFile->Write(m_buffer.data(), nCount);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const auto* pBytes = static_cast<const unsigned char*>(lpBuf);
    while (nMax > 0)
    {
        // Never zero, because a full buffer is emptied at once below. With 4000 of 4096 bytes
        // held, a write of 200 puts in 96, writes the buffer out and starts it anew with 104.
        const std::size_t nPart = std::min<std::size_t>(nMax, m_buffer.size() - m_nCur);
        std::memcpy(m_buffer.data() + m_nCur, pBytes, nPart);
        m_nCur += nPart;
        pBytes += nPart;
        nMax -= static_cast<UINT>(nPart);
        if (m_nCur == m_buffer.size())
            WriteBuffer();
    }
}

UINT CArchive::FillBuffer(UINT nBytesNeeded)
{
    CheckLoading();
    std::size_t nUnread = m_nMax - m_nCur;
    if (nUnread >= nBytesNeeded)
        return static_cast<UINT>(nUnread);
    // The two ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, nUnread);
    m_nCur = 0;
    m_nMax = nUnread;
    // A request larger than the buffer is capped at its size, so the result can be less than
    // nBytesNeeded even before the end of the file.
    const std::size_t nWanted = std::min<std::size_t>(m_buffer.size(), nUnread + nBytesNeeded);
    while (m_nMax < nWanted)
    {
        // Asks for all the free space, to read ahead, but the loop stops once nWanted is reached.
        const UINT nRead =
            m_pFile->Read(m_buffer.data() + m_nMax, static_cast<UINT>(m_buffer.size() - m_nMax));
        if (nRead == 0)
            break;
        m_nMax += nRead;
    }
    return static_cast<UINT>(m_nMax);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    auto* pBytes = static_cast<unsigned char*>(lpBuf);
    UINT nDone = 0;

    // What the buffer holds first.
    const std::size_t nBuffered = std::min<std::size_t>(nMax, m_nMax - m_nCur);
    std::memcpy(pBytes, m_buffer.data() + m_nCur, nBuffered);
    m_nCur += nBuffered;
    nDone += static_cast<UINT>(nBuffered);

    // Whole buffers' worth straight from the file.
    const std::size_t nBufSize = m_buffer.size();
    // Asked for 10000 with 100 buffered and a 4096-byte buffer, 9900 remain: 8192 go directly and
    // 1708 through the buffer. Bytes remain only when the buffer has run empty, so the order
    // holds.
    const UINT nDirect = static_cast<UINT>((nMax - nDone) / nBufSize * nBufSize);
    if (nDirect > 0)
    {
        const UINT nRead = m_pFile->Read(pBytes + nDone, nDirect);
        nDone += nRead;
        if (nRead < nDirect)
            return nDone;
    }

    // The rest through a refilled buffer.
    if (nDone < nMax)
    {
        const UINT nAvailable = FillBuffer(nMax - nDone);
        // The refill may hold more than was asked, which stays for the next read, or less at the
        // end of the file.
        const UINT nPart = std::min(nAvailable, nMax - nDone);
        std::memcpy(pBytes + nDone, m_buffer.data() + m_nCur, nPart);
        m_nCur += nPart;
        nDone += nPart;
    }
    return nDone;
}

void CArchive::Flush()
{
    if (m_pFile != nullptr && IsStoring())
        WriteBuffer();
}

void CArchive::Close()
{
    // If this raises, the file stays attached.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nCur = 0;
    m_nMax = 0;
}

void CArchive::WriteUInt32(std::uint32_t n)
{
    // 0x01020304 is stored as 04 03 02 01.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
        static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    Write(bytes, sizeof bytes);
}

std::uint32_t CArchive::ReadUInt32()
{
    CheckLoading();
    // A failure here does not advance m_nCur, so the bytes that were left can still be read.
    if (FillBuffer(4) < 4)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    const unsigned char* p = m_buffer.data() + m_nCur;
    m_nCur += 4;
    // Each byte is widened to unsigned first; as a plain int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

CArchive& CArchive::operator<<(std::int32_t n)
{
    WriteUInt32(static_cast<std::uint32_t>(n));
    return *this;
}

CArchive& CArchive::operator<<(UINT n)
{
    WriteUInt32(n);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& n)
{
    // The casts keep the bit pattern: -1 is stored as four FF bytes and comes back as -1.
    n = static_cast<std::int32_t>(ReadUInt32());
    return *this;
}

CArchive& CArchive::operator>>(UINT& n)
{
    n = ReadUInt32();
    return *this;
}
