#include "framework/ui/bars/CStatusBar.h"

#include "framework/core/AfxVerify.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/bars/CStatusCmdUI.h"
#include "framework/ui/bars/CStatusPane.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/window/CWndImpl.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace
{
// Room on each side of a pane's text, inside its border.
constexpr int cxPaneMargin = 3;

// Calls its function when the watched widget is polished, which Qt does to a
// window right before it first lays it out to show it.
class CPolishWatch : public QObject
{
public:
    CPolishWatch(QWidget& widget, std::function<void()> fnShown)
        : QObject(&widget), m_fnShown(std::move(fnShown))
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Polish)
            m_fnShown();
        return false;
    }

private:
    std::function<void()> m_fnShown;
};
} // namespace

struct CStatusBar::Impl
{
    QPointer<QStatusBar> pStatusBar;
    std::vector<QPointer<CStatusPane>> labels;
    QPointer<CPolishWatch> pPolishWatch;

    ~Impl() { delete pPolishWatch.data(); }
};

CStatusBar::CStatusBar() : m_pImpl(std::make_unique<Impl>()) {}

CStatusBar::~CStatusBar() = default;

bool CStatusBar::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID)
{
    const auto [pFrame, pMain] = FindBarSite(pParentWnd);
    if (pMain == nullptr || m_pImpl->pStatusBar != nullptr)
        return false;
    auto* pStatusBar = new QStatusBar(pMain);
    pStatusBar->setObjectName(QStringLiteral("StatusBar%1").arg(nID));
    // A frame with a sizing border gets a size grip at the bar's right end.
    pStatusBar->setSizeGripEnabled((pFrame->GetStyle() & WS_THICKFRAME) != 0);
    pMain->setStatusBar(pStatusBar);
    m_pImpl->pStatusBar = pStatusBar;
    m_pImpl->pPolishWatch = new CPolishWatch(*pMain,
                                             [this]
                                             {
                                                 if (m_cyLine == 0)
                                                     FixPaneHeights();
                                             });
    AfxAttachWidget(*this, pStatusBar, nID);
    // Status tips of Qt's own (none of ours set any) would hide the panes;
    // they go to the message pane instead.
    QObject::connect(pStatusBar, &QStatusBar::messageChanged, AfxGetReceiver(*this),
                     [this](const QString& text)
                     {
                         if (text.isEmpty())
                             return;
                         m_pImpl->pStatusBar->clearMessage();
                         SetPaneText(0, AfxFromQString(text));
                     });
    // The status bar never docks anywhere but at the bottom.
    return CreateBar(pParentWnd, (dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_BOTTOM, nID);
}

bool CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    QStatusBar* pStatusBar = m_pImpl->pStatusBar;
    if (pStatusBar == nullptr || nIDCount < 0)
        return false;
    for (QPointer<CStatusPane>& pLabel : m_pImpl->labels)
        delete pLabel.data();
    m_pImpl->labels.clear();
    m_panes.clear();

    const QFontMetrics metrics(pStatusBar->font());
    const QScreen* pScreen =
        pStatusBar->screen() != nullptr ? pStatusBar->screen() : QGuiApplication::primaryScreen();
    const int cxScreen = pScreen != nullptr ? pScreen->geometry().width() : 1024;
    bool bOK = true;
    for (int i = 0; i < nIDCount; ++i)
    {
        Pane pane;
        pane.nID = lpIDArray != nullptr ? lpIDArray[i] : ID_SEPARATOR;
        if (pane.nID != ID_SEPARATOR)
        {
            if (!AfxLoadString(pane.nID, pane.strText))
                bOK = false;
            // As wide as the text's advance or its ink, whichever is wider,
            // so that no end of a glyph is cut.
            const QString text = AfxToQString(pane.strText);
            pane.cxWidth = std::max(
                metrics.horizontalAdvance(text),
                metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignVCenter, text).width());
        }
        else
        {
            // A separator pane gets a quarter of the screen as its nominal
            // width; the first one is the message pane and takes the rest.
            pane.cxWidth = cxScreen / 4;
            if (i == 0)
                pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);

        auto* pLabel = new CStatusPane(pStatusBar);
        pLabel->setTextFormat(Qt::PlainText);
        // The border runs along the pane's edges and the text starts a
        // margin inside it (contents margins would go outside the border);
        // the same margin is left after the text by the pane's width.
        pLabel->setContentsMargins(0, 0, 0, 0);
        pLabel->setIndent(cxPaneMargin);
        m_pImpl->labels.emplace_back(pLabel);
        // Permanent widgets: nothing of Qt's own hides the panes.
        pStatusBar->addPermanentWidget(pLabel, (pane.nStyle & SBPS_STRETCH) != 0 ? 1 : 0);
    }
    for (int i = 0; i < nIDCount; ++i)
        ShowPane(i);
    // The bar of a window that is already polished gets its height now, any
    // other when its window is polished, before the first layout for a show:
    // a height fixed later would lay out and paint the window twice.
    m_cyLine = 0;
    if (pStatusBar->window()->testAttribute(Qt::WA_WState_Polished))
        FixPaneHeights();
    return bOK;
}

void CStatusBar::ShowPane(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CStatusPane* pLabel = m_pImpl->labels[static_cast<std::size_t>(nIndex)];
    if (pLabel == nullptr)
        return;
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if ((pane.nStyle & SBPS_NOBORDERS) != 0)
        pLabel->setFrameStyle(QFrame::NoFrame);
    else
        pLabel->setFrameStyle(QFrame::Panel |
                              ((pane.nStyle & SBPS_POPOUT) != 0 ? QFrame::Raised : QFrame::Sunken));
    pLabel->setLineWidth(1);
    if ((pane.nStyle & SBPS_STRETCH) != 0)
    {
        pLabel->setMinimumWidth(0);
        pLabel->setMaximumWidth(QWIDGETSIZE_MAX);
        pLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    else
    {
        // The width holds whether the text shows or not.
        pLabel->setFixedWidth(pane.cxWidth + 2 * cxPaneMargin + 2 * pLabel->frameWidth());
    }
    pLabel->SetPaneText((pane.nStyle & SBPS_DISABLED) != 0 ? QString()
                                                           : AfxToQString(pane.strText));
}

void CStatusBar::UpdateWindow()
{
    for (CStatusPane* pLabel : m_pImpl->labels)
        if (pLabel != nullptr)
            pLabel->PaintIfChanged();
}

void CStatusBar::FixPaneHeights()
{
    QStatusBar* pStatusBar = m_pImpl->pStatusBar;
    if (pStatusBar == nullptr)
        return;
    // One line height for every pane and every text: the font's own, or the
    // height of the texts the bar shows, whichever is taller (a text in
    // another script may come from a fallback font of other metrics). Without
    // it the bar would grow and shrink with the message, and the view above
    // it with the bar. Measured only for a bar that is shown: the fallback
    // font costs its loading.
    const QFontMetrics metrics(pStatusBar->font());
    const auto LineHeight = [&metrics](const std::string& strText)
    {
        return metrics
            .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, AfxToQString(strText))
            .height();
    };
    m_cyLine = std::max(metrics.height(), LineHeight(AfxLoadString(AFX_IDS_IDLEMESSAGE)));
    for (const Pane& pane : m_panes)
        m_cyLine = std::max(m_cyLine, LineHeight(pane.strText));
    // Framed or not, every pane is as tall as a framed one.
    for (QPointer<CStatusPane>& pLabel : m_pImpl->labels)
        if (pLabel != nullptr)
            pLabel->setFixedHeight(m_cyLine + 2 * pLabel->lineWidth());
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_panes.size());
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_panes[static_cast<std::size_t>(nIndex)].nID;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

bool CStatusBar::SetPaneText(int nIndex, const std::string& strText, bool)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.strText == strText)
        return true;
    pane.strText = strText;
    ShowPane(nIndex);
    // The message pane shows a new prompt at once, inside a menu loop too.
    if (QLabel* pLabel = m_pImpl->labels[static_cast<std::size_t>(nIndex)];
        pLabel != nullptr && pLabel->isVisible())
        pLabel->repaint();
    return true;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    return m_panes[static_cast<std::size_t>(nIndex)].strText;
}

std::string CStatusBar::GetPaneDisplayText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    QLabel* pLabel = m_pImpl->labels[static_cast<std::size_t>(nIndex)];
    return pLabel != nullptr ? AfxFromQString(pLabel->text()) : std::string();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_panes[static_cast<std::size_t>(nIndex)].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.nStyle == nStyle)
        return;
    pane.nStyle = nStyle;
    ShowPane(nIndex);
}

void CStatusBar::GetItemRect(int nIndex, CRect* lpRect) const
{
    *lpRect = CRect();
    if (nIndex < 0 || nIndex >= GetCount() || m_pImpl->pStatusBar == nullptr)
        return;
    QLabel* pLabel = m_pImpl->labels[static_cast<std::size_t>(nIndex)];
    if (pLabel == nullptr)
        return;
    QRect rc = pLabel->geometry();
    *lpRect = CRect(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height());
}

bool CStatusBar::HasSizeGrip() const
{
    return m_pImpl->pStatusBar != nullptr && m_pImpl->pStatusBar->isSizeGripEnabled();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, AfxAutoDisable)
{
    VERIFY(pTarget != nullptr);
    // A pane without an update handler keeps its state.
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        UINT nID = GetItemID(i);
        if (nID == ID_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nID;
        state.DoUpdate(pTarget, AfxAutoDisable::No);
    }
}

void CStatusBar::SetWindowText(const std::string& strText)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex >= 0)
        SetPaneText(nIndex, strText);
}

std::string CStatusBar::GetWindowText() const
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex >= 0 ? GetPaneText(nIndex) : std::string();
}
