#include "framework/ui/paint/CPaintRecord.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// Runs are compared as bytes: an operation is its fields and nothing else.
static_assert(std::has_unique_object_representations_v<CPaintRecord::COp>);

void CPaintRecord::BeginRun()
{
    m_run.clear();
}

void CPaintRecord::EndRun(const QRegion& rgnPainted, const QRegion& rgnErased,
                          const QRect& rcClient)
{
    // Before the first difference both runs draw the same. The old run's
    // later operations may show where the new run draws over them without
    // erasing; the new run's later ones differ from the picture where it did
    // not paint.
    std::size_t nSame = std::min(m_drawn.size(), m_run.size());
    // Mostly the same run again, or one that draws more (a click's).
    if (nSame != 0 &&
        std::memcmp(m_drawn.data(), m_run.data(), nSame * sizeof(CPaintRecord::COp)) != 0)
    {
        nSame = static_cast<std::size_t>(
            std::mismatch(m_drawn.begin(), m_drawn.begin() + static_cast<std::ptrdiff_t>(nSame),
                          m_run.begin())
                .first -
            m_drawn.begin());
    }
    QRegion rgnFresh = m_rgnFresh;
    if (nSame < m_drawn.size())
        rgnFresh -= Boxes(m_drawn, nSame, rcClient);
    if (nSame < m_run.size())
        rgnFresh -= Boxes(m_run, nSame, rcClient) - rgnPainted;
    m_rgnFresh = (rgnFresh | (rgnErased & rgnPainted)) & rcClient;
    std::swap(m_drawn, m_run);
    m_run.clear();
}

QRegion CPaintRecord::Boxes(const std::vector<COp>& ops, std::size_t nFrom, const QRect& rcClient)
{
    QRegion rgn;
    for (std::size_t i = nFrom; i < ops.size(); ++i)
    {
        const COp& op = ops[i];
        // In 64 bits, held to the client area: corners far apart would
        // overflow an int.
        auto clamp = [](long long n, int nLow, int nHigh)
        {
            return static_cast<int>(
                std::clamp(n, static_cast<long long>(nLow), static_cast<long long>(nHigh)));
        };
        const long long nLeft = std::min(op.x1, op.x2);
        const long long nTop = std::min(op.y1, op.y2);
        const long long nRight = std::max(op.x1, op.x2);
        const long long nBottom = std::max(op.y1, op.y2);
        const QRect rc(QPoint(clamp(nLeft, rcClient.left(), rcClient.right() + 1),
                              clamp(nTop, rcClient.top(), rcClient.bottom() + 1)),
                       QPoint(clamp(nRight, rcClient.left(), rcClient.right() + 1) - 1,
                              clamp(nBottom, rcClient.top(), rcClient.bottom() + 1) - 1));
        // A pixel more each way: on a scaled screen the box's edges are
        // rounded to device pixels.
        if (!rc.isEmpty())
            rgn += rc.adjusted(-1, -1, 1, 1) & rcClient;
    }
    return rgn;
}
