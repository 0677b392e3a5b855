#pragma once

#include "framework/core/CPoint.h"
#include "framework/doc/CDocument.h"

#include <cstdint>

// The application's one document: the points clicked, in click order. The
// view appends a point by writing m_pt[m_nCount], incrementing m_nCount and
// marking the document modified; nothing else checks or notifies.
class CDolmiDoc : public CDocument
{
protected: // created by the framework through the run-time class only
    CDolmiDoc();
    DECLARE_DYNCREATE(CDolmiDoc)

public:
    static constexpr int kMaxPoints = 100;

    std::int32_t m_nCount; // the valid points are m_pt[0] to m_pt[m_nCount - 1]
    CPoint m_pt[kMaxPoints];

    void Serialize(CArchive& ar) override;
    ~CDolmiDoc() override;
    bool OnNewDocument() override;

protected:
    DECLARE_MESSAGE_MAP()
};
