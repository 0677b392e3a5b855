#pragma once

#include "framework/core/CPoint.h"
#include "framework/doc/CDocument.h"
#include "framework/file/CArchive.h"
#include "framework/file/CArchiveException.h"

#include <cstdint>

// A document for the framework's tests, stored as the point file is: a count
// and that many x, y pairs, little-endian 32-bit integers. A count outside 0
// to 100 is no such file.
class CTestPointDoc : public CDocument
{
    DECLARE_DYNCREATE(CTestPointDoc)

public:
    CTestPointDoc() = default;

    void Add(int x, int y)
    {
        m_pt[m_nCount] = CPoint(x, y);
        ++m_nCount;
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_nCount;
            for (std::int32_t i = 0; i < m_nCount; ++i)
                ar << static_cast<std::int32_t>(m_pt[i].x) << static_cast<std::int32_t>(m_pt[i].y);
            return;
        }
        std::int32_t nCount = 0;
        ar >> nCount;
        if (nCount < 0 || nCount > 100)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nCount = nCount;
        for (std::int32_t i = 0; i < m_nCount; ++i)
        {
            unsigned char bytes[8];
            if (ar.Read(bytes, 8) != 8)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            auto word = [&](int n)
            {
                return static_cast<std::int32_t>(
                    std::uint32_t(bytes[n]) | std::uint32_t(bytes[n + 1]) << 8 |
                    std::uint32_t(bytes[n + 2]) << 16 | std::uint32_t(bytes[n + 3]) << 24);
            };
            m_pt[i] = CPoint(word(0), word(4));
        }
    }

    std::int32_t m_nCount = 0;
    CPoint m_pt[100];
};
