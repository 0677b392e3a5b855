#pragma once

// Helpers of the reliability tests: point documents made as the framework
// makes them, the bytes a document is stored as, and the leftovers of a save.

#include "framework/core/CPoint.h"
#include "framework/file/CFileException.h"
#include "src/doc/CDolmiDoc.h"
#include "tests/support/CTempDir.h"
#include "tests/support/PointFileBytes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A point document created through its run-time class, as the template
// creates it, owned by the caller and titled "Untitled".
inline std::unique_ptr<CDolmiDoc> AfxNewPointDoc(const std::vector<CPoint>& points = {})
{
    std::unique_ptr<CObject> pObject = RUNTIME_CLASS(CDolmiDoc)->CreateObject();
    std::unique_ptr<CDolmiDoc> pDoc(static_cast<CDolmiDoc*>(pObject.release()));
    pDoc->m_bAutoDelete = false;
    pDoc->SetTitle("Untitled");
    for (const CPoint& pt : points)
        pDoc->m_pt[pDoc->m_nCount++] = pt;
    return pDoc;
}

// A distinct document of nCount points for version nVersion.
inline std::vector<CPoint> AfxVersionPoints(int nVersion, int nCount)
{
    std::vector<CPoint> points;
    for (int i = 0; i < nCount; ++i)
        points.emplace_back(nVersion * 1000 + i, -nVersion - i);
    return points;
}

inline std::vector<CPoint> AfxDocPoints(const CDolmiDoc& doc)
{
    return std::vector<CPoint>(doc.m_pt, doc.m_pt + doc.m_nCount);
}

// Whether a name is that of a save's temporary copy: "MFC", hexadecimal
// digits, ".TMP".
inline bool AfxIsMirrorName(const std::string& strName)
{
    if (strName.size() <= 7 || strName.compare(0, 3, "MFC") != 0 ||
        strName.compare(strName.size() - 4, 4, ".TMP") != 0)
        return false;
    for (std::size_t i = 3; i < strName.size() - 4; ++i)
    {
        const char c = strName[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

inline std::vector<std::string> AfxMirrorFiles(const CTempDir& dir)
{
    std::vector<std::string> names;
    for (const std::string& strName : dir.Names())
    {
        if (AfxIsMirrorName(strName))
            names.push_back(strName);
    }
    return names;
}

// The number of descriptors this process has open.
inline int AfxOpenDescriptorCount()
{
    int nCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)entry;
        ++nCount;
    }
    return nCount;
}

// What the user reads for a file error of this cause on this file.
inline std::string AfxFileMessage(int nCause, const std::string& strPath)
{
    std::string strText;
    CFileException(nCause, -1, strPath).GetErrorMessage(strText);
    return strText;
}
