/*
 * Keeps its bytes in a vector: reads move m_nPos forward, while writes append at the end and leave
 * m_nPos alone.
 */
#pragma once

#include "framework/file/CFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A file held in memory that records how it was called: the size of every
// write and of every read request.
class CMemoryFile : public CFile
{
public:
    CMemoryFile() = default;
    explicit CMemoryFile(std::vector<unsigned char> data) : m_data(std::move(data)) {}

    UINT Read(void* lpBuf, UINT nCount) override
    {
        // Logs the size asked for, even when fewer bytes are left.
        m_readRequests.push_back(nCount);
        // With 10 bytes held and m_nPos at 8, a request for 5 gives 2 and the next gives 0. The
        // subtraction relies on m_nPos never passing the size.
        const std::size_t nPart = std::min<std::size_t>(nCount, m_data.size() - m_nPos);
        if (nPart > 0)
            std::memcpy(lpBuf, m_data.data() + m_nPos, nPart);
        m_nPos += nPart;
        return static_cast<UINT>(nPart);
    }
    void Write(const void* lpBuf, UINT nCount) override
    {
        m_writes.push_back(nCount);
        const auto* p = static_cast<const unsigned char*>(lpBuf);
        m_data.insert(m_data.end(), p, p + nCount);
    }
    std::uint64_t GetLength() const override { return m_data.size(); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    std::vector<unsigned char> m_data;
    std::size_t m_nPos = 0;
    std::vector<UINT> m_writes;
    std::vector<UINT> m_readRequests;
};
