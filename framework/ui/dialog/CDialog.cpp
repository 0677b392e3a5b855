#include "framework/ui/dialog/CDialog.h"

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"
#include "framework/resource/AfxStyles.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/dialog/CDialogWidget.h"
#include "framework/ui/session/CSessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Dialog-unit scale: the dialog font's average character width and height.
struct CBaseUnits
{
    int cx = 0;
    int cy = 0;

    int X(int x) const { return MulDiv(x, cx, 4); }
    int Y(int y) const { return MulDiv(y, cy, 8); }

    // n * num / den, rounded half away from zero.
    static int MulDiv(int n, int num, int den)
    {
        long long product = static_cast<long long>(n) * num;
        long long half = den / 2;
        return static_cast<int>(product >= 0 ? (product + half) / den : (product - half) / den);
    }
};

// The average width is taken over the 52 Latin letters, as the dialog
// manager has always measured it, so that templates laid out for the
// original fonts keep their proportions.
CBaseUnits BaseUnitsOf(const QFont& font)
{
    QFontMetrics fm(font);
    int nWidth = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return CBaseUnits{(nWidth / 26 + 1) / 2, fm.height()};
}

// The template's font. A shell-font template (DS_SETFONT | DS_FIXEDSYS)
// names the system's dialog face, which here is the desktop's general font;
// the point size, weight and slant come from the template either way.
QFont DialogFontOf(const CDialogTemplate& dlgTemplate)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!dlgTemplate.m_bHasFont)
        return font;
    if ((dlgTemplate.m_nStyle & DS_SHELLFONT) != DS_SHELLFONT && !dlgTemplate.m_strFaceName.empty())
        font.setFamilies({AfxToQString(dlgTemplate.m_strFaceName), font.family()});
    if (dlgTemplate.m_nPointSize > 0)
        font.setPointSize(dlgTemplate.m_nPointSize);
    if (dlgTemplate.m_nWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(dlgTemplate.m_nWeight, 1, 1000)));
    font.setItalic(dlgTemplate.m_bItalic);
    return font;
}

// A static's text without its prefix characters: "&&" shows one ampersand,
// a single "&" only marks the next character.
QString StripPrefix(const std::string& strText)
{
    QString str = AfxToQString(strText);
    QString strOut;
    for (qsizetype i = 0; i < str.size(); ++i)
    {
        if (str[i] == u'&' && i + 1 < str.size())
            ++i;
        else if (str[i] == u'&')
            continue;
        strOut += str[i];
    }
    return strOut;
}

// The class ordinal of a template item, or 0 for a class given by name.
UINT ClassOf(const CDialogTemplate::Item& item)
{
    return item.m_class.IsOrdinal() ? item.m_class.m_nOrdinal : 0;
}

// A static that shows an icon. The icon takes its own size (the large icon
// size), from the control's top left corner: rc is changed to it.
QLabel* CreateIcon(const CDialogTemplate::Item& item, QWidget* pDialog, QRect& rc)
{
    auto* pLabel = new QLabel(pDialog);
    if (item.m_text.IsOrdinal())
    {
        int nSize = pDialog->style()->pixelMetric(QStyle::PM_LargeIconSize);
        QIcon icon = AfxLoadQIcon(item.m_text.m_nOrdinal);
        if (!icon.isNull())
            pLabel->setPixmap(icon.pixmap(QSize(nSize, nSize)));
        rc.setSize(QSize(nSize, nSize));
    }
    pLabel->setFocusPolicy(Qt::NoFocus);
    return pLabel;
}

// A static of text, aligned and wrapped as its style says. One whose
// prefix characters count joins pendingBuddies: it is shown with its
// mnemonic once its buddy is known; without one, the prefix characters are
// only removed.
QLabel* CreateTextStatic(const CDialogTemplate::Item& item, QWidget* pDialog,
                         std::vector<QLabel*>& pendingBuddies)
{
    auto* pLabel = new QLabel(pDialog);
    pLabel->setTextFormat(Qt::PlainText);
    std::uint32_t nType = item.m_nStyle & SS_TYPEMASK;
    Qt::Alignment align = nType == SS_CENTER  ? Qt::AlignHCenter
                          : nType == SS_RIGHT ? Qt::AlignRight
                                              : Qt::AlignLeft;
    pLabel->setAlignment(align | Qt::AlignTop);
    pLabel->setWordWrap(nType == SS_LEFT || nType == SS_CENTER || nType == SS_RIGHT);
    pLabel->setText(AfxToQString(item.m_text.m_strName));
    if (!(item.m_nStyle & SS_NOPREFIX))
        pendingBuddies.push_back(pLabel);
    pLabel->setFocusPolicy(Qt::NoFocus);
    return pLabel;
}

// A push button that sends its command to the box.
QPushButton* CreateButton(const CDialogTemplate::Item& item, CDialogWidget* pDialog)
{
    auto* pButton = new QPushButton(AfxToQString(item.m_text.m_strName), pDialog);
    pButton->setAutoDefault(true);
    pButton->setDefault((item.m_nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    UINT nID = static_cast<UINT>(item.m_nID);
    QObject::connect(pButton, &QPushButton::clicked, pDialog,
                     [pDialog, nID] { pDialog->SendCommand(nID); });
    return pButton;
}

// The control of a template item, in the box, over rc (an icon changes rc
// to its own size); null for a kind of control that Dolmi's templates do
// not hold.
QWidget* CreateControl(const CDialogTemplate::Item& item, CDialogWidget* pDialog, QRect& rc,
                       std::vector<QLabel*>& pendingBuddies)
{
    const UINT nClass = ClassOf(item);
    if (nClass == CTL_STATIC && (item.m_nStyle & SS_TYPEMASK) == SS_ICON)
        return CreateIcon(item, pDialog, rc);
    if (nClass == CTL_STATIC)
        return CreateTextStatic(item, pDialog, pendingBuddies);
    if (nClass == CTL_BUTTON)
        return CreateButton(item, pDialog);
    // Dolmi's templates hold statics and push buttons only.
    return nullptr;
}

// The control's place and the window styles of its item: disabled, hidden,
// and for a button whether the tab key reaches it.
void ApplyItemStyle(QWidget& control, const CDialogTemplate::Item& item, const QRect& rc)
{
    control.setGeometry(rc);
    if (item.m_nStyle & WS_DISABLED)
        control.setEnabled(false);
    if (!(item.m_nStyle & WS_VISIBLE))
        control.hide();
    if (ClassOf(item) == CTL_BUTTON)
        control.setFocusPolicy((item.m_nStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

struct CDialog::CImpl
{
    CDialogWidget* m_pWidget = nullptr; // while the box runs; the window owns it
    QWidget* m_pOwner = nullptr;
    QWidget* m_pFirstTabStop = nullptr;
    int m_nResult = -1;
    bool m_bEnded = false;

    void CreateControls(const CDialogTemplate& dlgTemplate, const CBaseUnits& units);
    void CenterOverOwner();
};

void CDialog::CImpl::CreateControls(const CDialogTemplate& dlgTemplate, const CBaseUnits& units)
{
    std::vector<QWidget*> tabOrder;
    // Statics whose mnemonic moves the focus to the next tab stop.
    std::vector<QLabel*> pendingBuddies;

    for (const CDialogTemplate::Item& item : dlgTemplate.m_items)
    {
        QRect rc(units.X(item.m_x), units.Y(item.m_y), units.X(item.m_cx), units.Y(item.m_cy));
        QWidget* pControl = CreateControl(item, m_pWidget, rc, pendingBuddies);
        if (pControl == nullptr)
            continue;
        ApplyItemStyle(*pControl, item, rc);

        if ((item.m_nStyle & WS_TABSTOP) && pControl->focusPolicy() != Qt::NoFocus)
        {
            if (m_pFirstTabStop == nullptr && pControl->isEnabled() && !pControl->isHidden())
                m_pFirstTabStop = pControl;
            tabOrder.push_back(pControl);
            for (QLabel* pLabel : pendingBuddies)
                pLabel->setBuddy(pControl);
            pendingBuddies.clear();
        }
    }
    for (QLabel* pLabel : pendingBuddies)
        pLabel->setText(StripPrefix(AfxFromQString(pLabel->text())));
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// The box's frame is centred over its owner's frame (over the screen without
// an owner) and kept inside the owner's screen. Until the window manager has
// framed the box, its frame is taken to be as thick as the owner's, with the
// owner's side border below (a box that cannot be resized has no handle).
void CDialog::CImpl::CenterOverOwner()
{
    // With its native window made, the box knows the size of its frame.
    m_pWidget->CreateNativeWindow();
    QScreen* pScreen = m_pOwner != nullptr ? m_pOwner->screen() : QGuiApplication::primaryScreen();
    QRect rcArea = pScreen != nullptr ? pScreen->availableGeometry() : QRect();
    QRect rcCenter = m_pOwner != nullptr ? m_pOwner->frameGeometry() : rcArea;
    QRect rcBox = m_pWidget->geometry();
    QMargins margins(rcBox.left() - m_pWidget->frameGeometry().left(),
                     rcBox.top() - m_pWidget->frameGeometry().top(),
                     m_pWidget->frameGeometry().right() - rcBox.right(),
                     m_pWidget->frameGeometry().bottom() - rcBox.bottom());
    if (margins.isNull() && m_pOwner != nullptr)
    {
        QRect rcOwner = m_pOwner->geometry();
        int cxBorder = rcOwner.left() - rcCenter.left();
        margins = QMargins(cxBorder, rcOwner.top() - rcCenter.top(), cxBorder, cxBorder);
    }
    QSize size = rcBox.size().grownBy(margins);

    int x = rcCenter.x() + (rcCenter.width() - size.width()) / 2;
    int y = rcCenter.y() + (rcCenter.height() - size.height()) / 2;
    if (rcArea.isValid())
    {
        x = std::max(rcArea.left(), std::min(x, rcArea.x() + rcArea.width() - size.width()));
        y = std::max(rcArea.top(), std::min(y, rcArea.y() + rcArea.height() - size.height()));
    }
    m_pWidget->setGeometry(QRect(QPoint(x + margins.left(), y + margins.top()), rcBox.size()));
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_pImpl(std::make_unique<CImpl>())
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    // A box asked for while the session ends answers as its close box does.
    if (CSessionEnd::IsEnding())
        return IDCANCEL;
    std::optional<CDialogTemplate> dlgTemplate = AfxLoadDialogTemplate(m_nIDTemplate);
    if (!dlgTemplate)
        return -1;

    CWnd* pOwnerWnd = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    QWidget* pOwner = pOwnerWnd != nullptr ? AfxGetWidget(*pOwnerWnd) : nullptr;
    if (pOwner != nullptr)
        pOwner = pOwner->window();

    CImpl& impl = *m_pImpl;
    impl = CImpl{};
    impl.m_pOwner = pOwner;
    impl.m_pWidget = new CDialogWidget(*this, pOwner);
    AfxAttachWidget(*this, impl.m_pWidget);

    QFont font = DialogFontOf(*dlgTemplate);
    impl.m_pWidget->setFont(font);
    impl.m_pWidget->setWindowTitle(AfxToQString(dlgTemplate->m_strCaption));
    CBaseUnits units = BaseUnitsOf(font);
    impl.m_pWidget->setFixedSize(units.X(dlgTemplate->m_cx), units.Y(dlgTemplate->m_cy));
    impl.CreateControls(*dlgTemplate, units);

    if (OnInitDialog() && impl.m_pFirstTabStop != nullptr)
        impl.m_pFirstTabStop->setFocus(Qt::TabFocusReason);

    if (!impl.m_bEnded)
    {
        impl.CenterOverOwner();
        impl.m_pWidget->m_fnFrameKnown = [&impl] { impl.CenterOverOwner(); };
        impl.m_pWidget->exec();
    }

    impl.m_pWidget->Detach();
    impl.m_pWidget = nullptr;
    DestroyWindow();
    return impl.m_nResult;
}

bool CDialog::OnInitDialog()
{
    return true;
}

void CDialog::EndDialog(int nResult)
{
    CImpl& impl = *m_pImpl;
    impl.m_nResult = nResult;
    impl.m_bEnded = true;
    if (impl.m_pWidget == nullptr || !impl.m_pWidget->isVisible())
        return;

    bool bWasActive = impl.m_pWidget->isActiveWindow();
    impl.m_pWidget->done(nResult);
    if (bWasActive && impl.m_pOwner != nullptr)
        impl.m_pOwner->activateWindow();
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
