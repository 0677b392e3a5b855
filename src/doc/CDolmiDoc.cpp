#include "src/doc/CDolmiDoc.h"

#include "framework/file/CArchive.h"
#include "framework/file/CArchiveException.h"

IMPLEMENT_DYNCREATE(CDolmiDoc, CDocument)

BEGIN_MESSAGE_MAP(CDolmiDoc, CDocument)
END_MESSAGE_MAP()

namespace
{
constexpr UINT kPointBytes = 8;

void EncodePoint(const CPoint& pt, unsigned char (&bytes)[kPointBytes])
{
    const std::uint32_t coords[2] = {static_cast<std::uint32_t>(pt.x),
                                     static_cast<std::uint32_t>(pt.y)};
    for (UINT i = 0; i < kPointBytes; ++i)
        bytes[i] = static_cast<unsigned char>(coords[i / 4] >> (8 * (i % 4)));
}

// Puts the first nBytes of a stored record over the point, x first, each
// coordinate least significant byte first; the bytes not given keep theirs.
void DecodePoint(const unsigned char (&bytes)[kPointBytes], UINT nBytes, CPoint& pt)
{
    std::uint32_t coords[2] = {static_cast<std::uint32_t>(pt.x), static_cast<std::uint32_t>(pt.y)};
    for (UINT i = 0; i < nBytes; ++i)
    {
        const UINT nShift = 8 * (i % 4);
        coords[i / 4] = (coords[i / 4] & ~(0xFFu << nShift)) | static_cast<std::uint32_t>(bytes[i])
                                                                   << nShift;
    }
    pt.x = static_cast<std::int32_t>(coords[0]);
    pt.y = static_cast<std::int32_t>(coords[1]);
}
} // namespace

CDolmiDoc::CDolmiDoc()
{
    m_nCount = 0;
}

CDolmiDoc::~CDolmiDoc() {}

bool CDolmiDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_nCount = 0;
    return true;
}

void CDolmiDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // A count past the array cannot be stored faithfully.
        if (m_nCount > kMaxPoints)
            AfxThrowArchiveException(CArchiveException::badIndex);
        ar << m_nCount;
        for (int i = 0; i < m_nCount; i++)
        {
            unsigned char bytes[kPointBytes];
            EncodePoint(m_pt[i], bytes);
            ar.Write(bytes, kPointBytes);
        }
    }
    else
    {
        std::int32_t nCount = 0;
        ar >> nCount;
        // A count outside the array's bounds is no point file; the document
        // keeps its count and points.
        if (nCount < 0 || nCount > kMaxPoints)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nCount = nCount;
        for (int i = 0; i < m_nCount; i++)
        {
            unsigned char bytes[kPointBytes];
            const UINT nRead = ar.Read(bytes, kPointBytes);
            DecodePoint(bytes, nRead, m_pt[i]);
            if (nRead < kPointBytes)
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }
}
