#include "src/view/CDolmiView.h"

#include "framework/core/AfxVerify.h"
#include "framework/ui/paint/CDC.h"
#include "src/doc/CDolmiDoc.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CDolmiView, CView)

namespace
{
// A coordinate moved by nDelta, held to the int range: the box of a point
// near the integer limits is far outside the window either way.
int Offset(int nValue, int nDelta)
{
    return static_cast<int>(std::clamp(static_cast<long long>(nValue) + nDelta,
                                       static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}
} // namespace

BEGIN_MESSAGE_MAP(CDolmiView, CView)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDolmiView::CDolmiView() = default;

CDolmiView::~CDolmiView() = default;

CDolmiDoc* CDolmiView::GetDocument() const
{
    VERIFY(m_pDocument == nullptr || m_pDocument->IsKindOf(RUNTIME_CLASS(CDolmiDoc)));
    return static_cast<CDolmiDoc*>(m_pDocument);
}

bool CDolmiView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}

void CDolmiView::OnDraw(CDC* pDC)
{
    CDolmiDoc* pDoc = GetDocument();
    VERIFY(pDoc != nullptr); // the view shows its document from creation to destruction
    for (int i = 0; i < pDoc->m_nCount && i < CDolmiDoc::kMaxPoints; ++i)
    {
        const CPoint& pt = pDoc->m_pt[i];
        pDC->Ellipse(Offset(pt.x, -5), Offset(pt.y, -5), Offset(pt.x, 5), Offset(pt.y, 5));
    }
}

void CDolmiView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDolmiDoc* pDoc = GetDocument();
    VERIFY(pDoc != nullptr);
    // The array holds 100 points; a click beyond that adds nothing and
    // changes nothing that would need saving.
    if (pDoc->m_nCount >= 0 && pDoc->m_nCount < CDolmiDoc::kMaxPoints)
    {
        pDoc->m_pt[pDoc->m_nCount] = point;
        pDoc->m_nCount++;
        pDoc->SetModifiedFlag();
    }
    InvalidateRect(nullptr, false);
    CView::OnLButtonDown(nFlags, point);
}
