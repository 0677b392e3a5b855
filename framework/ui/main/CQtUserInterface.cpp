#include "framework/ui/main/CQtUserInterface.h"

#include "framework/app/CWinApp.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/base/CIdleRequest.h"
#include "framework/ui/dialog/CQtFileDialog.h"
#include "framework/ui/session/CSessionEnd.h"
#include "framework/ui/window/CWnd.h"
#include "framework/ui/window/CWndImpl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace
{

constexpr UINT kAbortRetryIgnore = 2;
constexpr UINT kRetryCancel = 5;
constexpr long kMaxIdleCount = 16;

QWidget* MainWidget()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    QWidget* pWidget = pMainWnd != nullptr ? AfxGetWidget(*pMainWnd) : nullptr;
    return pWidget != nullptr && pWidget->isVisible() ? pWidget : nullptr;
}

// A button of a message box and the answer that it gives.
struct CChoice
{
    QMessageBox::StandardButton eButton;
    int nResult;
};

// The icon of a box of type nType.
QMessageBox::Icon IconOf(UINT nType)
{
    switch (nType & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons of a box of type nType, the default one first.
std::vector<CChoice> ChoicesOf(UINT nType)
{
    switch (nType & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case kAbortRetryIgnore:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case kRetryCancel:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

// The choice that Escape makes, as the box's close box does: Cancel where
// there is one, the only button of an OK box; null for none. So does the
// end of the session.
const CChoice* EscapeOf(const std::vector<CChoice>& choices)
{
    const CChoice* pEscape = nullptr;
    for (const CChoice& choice : choices)
    {
        if (choice.nResult == IDCANCEL || choices.size() == 1)
            pEscape = &choice;
    }
    return pEscape;
}

} // namespace

int CQtUserInterface::MessageBox(const std::string& strText, const std::string& strCaption,
                                 UINT nType)
{
    const std::vector<CChoice> choices = ChoicesOf(nType);
    const CChoice* pEscape = EscapeOf(choices);
    const int nUnanswered = choices.size() == 1 ? IDOK : IDCANCEL;
    if (CSessionEnd::IsEnding())
        return pEscape != nullptr ? pEscape->nResult : nUnanswered;

    QMessageBox box(MainWidget());
    box.setWindowTitle(AfxToQString(strCaption));
    box.setText(AfxToQString(strText));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(nType));
    QMessageBox::StandardButtons buttons;
    for (const CChoice& choice : choices)
        buttons |= choice.eButton;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().eButton);
    if (pEscape != nullptr)
        box.setEscapeButton(pEscape->eButton);

    ExecWithArrow(box);
    QAbstractButton* pClicked = box.clickedButton();
    for (const CChoice& choice : choices)
    {
        if (pClicked != nullptr && box.button(choice.eButton) == pClicked)
            return choice.nResult;
    }
    return nUnanswered;
}

void CQtUserInterface::ExecWithArrow(QMessageBox& box) const
{
    // The busy cursor belongs to the work that fails or asks here; the box
    // itself waits for the user and shows the ordinary arrow. The wait
    // cursor comes back when the box goes.
    const bool bWaiting = m_nWaitCursorCount > 0;
    if (bWaiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (bWaiting)
        QApplication::restoreOverrideCursor();
}

bool CQtUserInterface::PromptFileName(CFileDialogRequest& request)
{
    if (CSessionEnd::IsEnding())
        return false;
    return CQtFileDialog::Prompt(request, MainWidget());
}

void CQtUserInterface::BeginWaitCursor()
{
    if (m_nWaitCursorCount++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUserInterface::EndWaitCursor()
{
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
        QApplication::restoreOverrideCursor();
}

void CQtUserInterface::RunIdle()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    AfxCountProgramTurn();
    for (long lCount = 0; lCount < kMaxIdleCount && pApp->OnIdle(lCount); ++lCount)
    {
    }
}

int CQtUserInterface::RunMessageLoop()
{
    if (AfxGetMainWnd() == nullptr)
        return 0;
    // Idle processing runs once after each burst of events: when the loop is
    // about to wait having delivered, since the last pass, some event that
    // can have changed a state the pass shows.
    CIdleRequest watch;
    CIdleRequest::Request();
    // The connection ends with this loop, however it ends.
    QObject loopScope;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loopScope,
                     []()
                     {
                         if (!CIdleRequest::Take())
                             return;
                         RunIdle();
                         // What the pass itself sent is shown already.
                         CIdleRequest::Take();
                     });
    return QApplication::exec();
}
