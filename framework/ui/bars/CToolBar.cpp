/*
 * Builds a tool bar from a QToolBar that holds one CToolBarStrip; the strip keeps the buttons, so
 * most accessors forward to it. CreateEx has to come before LoadToolBar or SetButtons, since both
 * fail without a strip. OnBarStateChanged picks the strip's mode from the docked or floating
 * state, while CalcDynamicLayout wraps the buttons to a requested length. Both widgets are held
 * through QPointers, which turn null when Qt deletes the widgets, hence the null checks
 * throughout.
 */
#include "framework/ui/bars/CToolBar.h"

#include "framework/core/AfxVerify.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/bars/CBarWatcher.h"
#include "framework/ui/bars/CToolBarStrip.h"
#include "framework/ui/bars/CToolBarStyle.h"
#include "framework/ui/bars/CToolCmdUI.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"
#include "framework/ui/window/CWndImpl.h"

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace
{
// Both paths return an Indexed8 image, so the caller gets a palette to work on whatever the
// bitmap's depth.
QImage ImageFromDib(const CDib& dib)
{
    if (dib.m_nBitCount > 8)
    {
        std::vector<std::uint32_t> argb = dib.ToArgb();
        QImage image(dib.m_nWidth, dib.m_nHeight, QImage::Format_ARGB32);
        // The OR makes each pixel opaque, whatever alpha ToArgb gave. The colours are read row by
        // row: in a picture 16 wide, pixel (3, 2) is entry 2 * 16 + 3 = 35.
        for (int y = 0; y < dib.m_nHeight; ++y)
            for (int x = 0; x < dib.m_nWidth; ++x)
                image.setPixel(x, y,
                               argb[static_cast<std::size_t>(y * dib.m_nWidth + x)] | 0xFF000000u);
        // Colours can be replaced only through a palette; keep the picture.
        return image.convertToFormat(QImage::Format_Indexed8);
    }
    QImage image(dib.m_nWidth, dib.m_nHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const CDib::CRgb& rgb : dib.m_palette)
        table.push_back(qRgb(rgb.m_r, rgb.m_g, rgb.m_b));
    // Padding gives each 8-bit index a colour: a palette of 16 gets 240 black entries.
    while (table.size() < 256)
        table.push_back(qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int y = 0; y < dib.m_nHeight; ++y)
        for (int x = 0; x < dib.m_nWidth; ++x)
        {
            std::uint32_t nIndex = dib.GetPixel(x, y);
            // An index beyond the bitmap's own palette falls back to entry 0: with 16 entries, 15
            // is kept and 16 becomes 0.
            image.setPixel(x, y, nIndex < dib.m_palette.size() ? nIndex : 0u);
        }
    return image;
}
} // namespace

struct CToolBar::Impl
{
    QPointer<QToolBar> pToolBar;
    QPointer<CToolBarStrip> pStrip;
    UINT dwCtrlStyle = 0;
    std::string strText;
};

CToolBar::CToolBar() : m_pImpl(std::make_unique<Impl>()) {}

CToolBar::~CToolBar()
{
    // The strip may outlive us for a moment (its frame's widgets go later).
    if (m_pImpl->pStrip != nullptr)
        m_pImpl->pStrip->Detach();
}

bool CToolBar::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

bool CToolBar::CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, CRect, UINT nID)
{
    QMainWindow* pMain = FindBarSite(pParentWnd).pMain;
    // A second call is refused while the first QToolBar still exists.
    if (pMain == nullptr || m_pImpl->pToolBar != nullptr)
        return false;

    auto* pToolBar = new QToolBar(pMain);
    // QWidget::setStyle takes no ownership, so it is the parent set here that deletes the style
    // together with the bar.
    auto* pStyle = new CToolBarStyle;
    pStyle->setParent(pToolBar);
    pToolBar->setStyle(pStyle);
    pToolBar->setMovable(false);
    pToolBar->setFloatable(true);
    // Without this a right click could reach the QMainWindow, whose default context menu offers to
    // hide and show bars.
    pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    pToolBar->setObjectName(QStringLiteral("ToolBar%1").arg(nID));
    auto* pStrip = new CToolBarStrip(*this, pToolBar);
    pToolBar->addWidget(pStrip);
    m_pImpl->pToolBar = pToolBar;
    m_pImpl->pStrip = pStrip;
    m_pImpl->dwCtrlStyle = dwCtrlStyle;

    AfxAttachWidget(*this, pToolBar, nID);
    // Top is the default. The bits are tested in the order bottom, left, right, so the first match
    // wins when several are set.
    UINT nDockBarID = AFX_IDW_DOCKBAR_TOP;
    if ((dwStyle & CBRS_ALIGN_BOTTOM) != 0)
        nDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
    else if ((dwStyle & CBRS_ALIGN_LEFT) != 0)
        nDockBarID = AFX_IDW_DOCKBAR_LEFT;
    else if ((dwStyle & CBRS_ALIGN_RIGHT) != 0)
        nDockBarID = AFX_IDW_DOCKBAR_RIGHT;
    pMain->addToolBar(nDockBarID == AFX_IDW_DOCKBAR_BOTTOM  ? Qt::BottomToolBarArea
                      : nDockBarID == AFX_IDW_DOCKBAR_LEFT  ? Qt::LeftToolBarArea
                      : nDockBarID == AFX_IDW_DOCKBAR_RIGHT ? Qt::RightToolBarArea
                                                            : Qt::TopToolBarArea,
                      pToolBar);
    if (!CreateBar(pParentWnd, dwStyle, nID))
        return false;
    // addToolBar has already given the bar its area's orientation, and the signal is connected
    // only below, so the strip's first mode is set by this direct call.
    OnBarStateChanged();

    QObject::connect(pToolBar, &QToolBar::orientationChanged, AfxGetReceiver(*this),
                     [this](Qt::Orientation) { OnBarStateChanged(); });
    // Qt's own dragging floats a bar that is dropped away from the dock
    // areas as a bare window; such a bar moves into our small frame instead.
    auto fnAdopt = [this]
    {
        // Adoption waits until no mouse button is down, so a bar still being dragged is left
        // alone. IsFloating() rules out a bar that already counts as floating.
        QToolBar* pBar = m_pImpl->pToolBar;
        if (pBar != nullptr && pBar->isWindow() && !IsFloating() &&
            QGuiApplication::mouseButtons() == Qt::NoButton)
        {
            QPoint pos = pBar->pos();
            Float(CPoint(pos.x(), pos.y()));
        }
    };
    new CBarWatcher(
        pToolBar, pStrip, AfxGetReceiver(*this), [this] { RememberDockBar(); }, fnAdopt);
    // The queued connection runs fnAdopt from the event loop, after the code that emitted the
    // signal has returned, and not in the middle of Qt's own change of the bar's window state.
    QObject::connect(
        pToolBar, &QToolBar::topLevelChanged, AfxGetReceiver(*this),
        [fnAdopt](bool bTopLevel)
        {
            if (bTopLevel)
                fnAdopt();
        },
        Qt::QueuedConnection);
    return true;
}

bool CToolBar::LoadToolBar(UINT nIDResource)
{
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    if (pStrip == nullptr)
        return false;
    // The button list and the picture share one resource ID. Everything is checked before the
    // strip is touched, so a failed load leaves the old pictures and buttons in place.
    std::optional<CToolBarData> data = AfxLoadToolBar(nIDResource);
    std::optional<CDib> dib = AfxLoadBitmap(nIDResource);
    if (!data || !dib || data->m_nWidth <= 0 || data->m_nHeight <= 0 ||
        dib->m_nHeight < data->m_nHeight)
        return false;
    pStrip->SetImages(ImageFromDib(*dib), QSize(data->m_nWidth, data->m_nHeight));
    return SetButtons(data->m_items.data(), static_cast<int>(data->m_items.size()));
}

bool CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    if (pStrip == nullptr || nIDCount < 0)
        return false;
    std::vector<CToolBarStrip::Button> buttons;
    // Counts pictures, not positions, because separators have none in the bitmap: for the IDs 100,
    // ID_SEPARATOR, 101 the two buttons get pictures 0 and 1.
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        CToolBarStrip::Button button;
        button.nID = lpIDArray != nullptr ? lpIDArray[i] : 0;
        if (button.nID == ID_SEPARATOR)
            button.nStyle = TBBS_SEPARATOR;
        else
            button.iImage = iImage++;
        buttons.push_back(button);
    }
    pStrip->SetButtons(std::move(buttons));
    // A floating bar's small frame is laid out again to suit the new set of buttons.
    if (m_pDockFrame && IsFloating())
        m_pDockFrame->RecalcLayout();
    return true;
}

int CToolBar::GetCount() const
{
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    return pStrip != nullptr ? static_cast<int>(pStrip->GetButtons().size()) : 0;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // This also covers a missing strip: GetCount is then 0, so no index passes and pStrip is not
    // dereferenced.
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_pImpl->pStrip->GetButtons()[static_cast<std::size_t>(nIndex)].nID;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins, so searching for ID_SEPARATOR finds the first separator.
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemID(i) == nIDFind)
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_pImpl->pStrip->GetButtons()[static_cast<std::size_t>(nIndex)].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_pImpl->pStrip->SetButtonStyle(nIndex, nStyle);
}

void CToolBar::GetItemRect(int nIndex, CRect* lpRect) const
{
    *lpRect = CRect();
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    QToolBar* pToolBar = m_pImpl->pToolBar;
    if (pStrip == nullptr || pToolBar == nullptr)
        return;
    QRect rc = pStrip->GetItemRect(nIndex);
    if (rc.isNull())
        return;
    // The strip answers in its own coordinates. With the strip at (4, 2) in the bar, a 23 by 22
    // button at (24, 0) gives (28, 2, 51, 24); right and bottom come from the size because
    // QRect::right() is one less.
    QPoint pt = pStrip->mapTo(pToolBar, rc.topLeft());
    *lpRect = CRect(pt.x(), pt.y(), pt.x() + rc.width(), pt.y() + rc.height());
}

CRect CToolBar::GetImageSize() const
{
    QSize size = m_pImpl->pStrip != nullptr ? m_pImpl->pStrip->GetImageSize() : QSize();
    return CRect(0, 0, size.width(), size.height());
}

CRect CToolBar::GetButtonSize() const
{
    QSize size = m_pImpl->pStrip != nullptr ? m_pImpl->pStrip->GetButtonSize() : QSize();
    return CRect(0, 0, size.width(), size.height());
}

// Not a pure query: it also switches the strip to wrapped mode at the width found.
CRect CToolBar::CalcDynamicLayout(int nLength, bool bByHeight)
{
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    QToolBar* pToolBar = m_pImpl->pToolBar;
    if (pStrip == nullptr || pToolBar == nullptr)
        return CRect();
    // What the bar's widget adds around the buttons.
    QSize sizeExtra = pToolBar->size() - pStrip->size();
    // A strip larger than its bar gives no usable difference, so nothing is added then.
    if (sizeExtra.width() < 0 || sizeExtra.height() < 0)
        sizeExtra = QSize(0, 0);
    // nLength measures the whole bar, so the extra comes off before the strip is asked and goes
    // back on in the result. With an extra of 10 by 4 and a width of 120, the strip is asked for
    // 110; if it answers 100 by 52, the result is 110 by 56.
    QSize size = bByHeight ? pStrip->SizeForHeight(nLength - sizeExtra.height())
                           : pStrip->SizeForWidth(nLength - sizeExtra.width());
    pStrip->SetMode(CToolBarStrip::Mode::Wrapped, size.width());
    return CRect(0, 0, size.width() + sizeExtra.width(), size.height() + sizeExtra.height());
}

void CToolBar::OnBarStateChanged()
{
    CToolBarStrip* pStrip = m_pImpl->pStrip;
    QToolBar* pToolBar = m_pImpl->pToolBar;
    if (pStrip == nullptr || pToolBar == nullptr)
        return;
    // A floating strip that is already wrapped is left alone, or the width set by
    // CalcDynamicLayout would be lost on each call.
    if (IsFloating())
    {
        // A bar floats in one row until its frame is made narrower.
        if (pStrip->GetMode() != CToolBarStrip::Mode::Wrapped)
            pStrip->SetMode(CToolBarStrip::Mode::Wrapped, 0x7FFF);
    }
    else
    {
        pStrip->SetMode(pToolBar->orientation() == Qt::Vertical ? CToolBarStrip::Mode::Column
                                                                : CToolBarStrip::Mode::Row);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, AfxAutoDisable eAutoDisable)
{
    VERIFY(pTarget != nullptr);
    CToolCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        // Separators carry no command, so they are skipped, yet they still count in m_nIndex,
        // which is the position in the whole bar.
        if ((GetButtonStyle(i) & TBBS_SEPARATOR) != 0)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = GetItemID(i);
        state.DoUpdate(pTarget, eAutoDisable);
    }
    // Whatever the loop has just handled may have ended the prompt's reason.
    if (m_pImpl->pStrip != nullptr)
        m_pImpl->pStrip->GetFlyBy().Check();
}

void CToolBar::SetWindowText(const std::string& strText)
{
    // Kept here as well as in the widget's title, so GetWindowText works before the bar is created
    // and after its widget is gone.
    m_pImpl->strText = strText;
    if (QToolBar* pToolBar = m_pImpl->pToolBar)
        pToolBar->setWindowTitle(AfxToQString(strText));
    if (m_pDockFrame)
        m_pDockFrame->SetCaption(strText);
}

std::string CToolBar::GetWindowText() const
{
    return m_pImpl->strText;
}
