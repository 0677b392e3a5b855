#pragma once

#include "framework/ui/paint/CDC.h"

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <vector>

// What a window that paints itself knows of its picture without reading its
// pixels: the drawing operations of its paint handler's last run, and the
// fresh part of the client area, where the picture is exactly what those
// operations draw on an erased background.
//
// Each operation covers its pixels opaquely and alone decides their colour,
// so two runs draw the same wherever no operation after their common
// beginning reaches: comparing a run with the last one tells which parts of
// the picture a run would change.
class CPaintRecord
{
public:
    enum class EKind
    {
        Ellipse,
        Rectangle,
    };
    struct COp
    {
        EKind eKind;
        int x1, y1, x2, y2;
        COLORREF clrPen, clrBrush;
        bool operator==(const COp&) const = default;
    };

    // A run of the paint handler begins; its operations are added.
    void BeginRun();
    void Add(const COp& op) { m_run.push_back(op); }
    // The run ended after painting rgnPainted of the client area (rcClient),
    // which it erased first where rgnErased: the fresh part follows.
    void EndRun(const QRegion& rgnPainted, const QRegion& rgnErased, const QRect& rcClient);
    // Nothing of the picture is known any more (its pixels were lost).
    void Forget() { m_rgnFresh = QRegion(); }

    const QRegion& Fresh() const { return m_rgnFresh; }

private:
    // The boxes of ops[nFrom...] inside rcClient.
    static QRegion Boxes(const std::vector<COp>& ops, std::size_t nFrom, const QRect& rcClient);

    std::vector<COp> m_drawn;
    std::vector<COp> m_run;
    QRegion m_rgnFresh;
};
