#pragma once

#include "framework/ui/frame/CView.h"

class CDolmiDoc;

// The point view: draws every point of the document as a circle 10 pixels
// across, centred on the point, and adds a point for each press of the left
// mouse button.
class CDolmiView : public CView
{
protected: // created by the framework through the run-time class only
    CDolmiView();
    DECLARE_DYNCREATE(CDolmiView)

public:
    CDolmiDoc* GetDocument() const;

    ~CDolmiView() override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    // Appends the point to the document (while there is room) and redraws
    // the whole view without erasing it.
    void OnLButtonDown(UINT nFlags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()
};
