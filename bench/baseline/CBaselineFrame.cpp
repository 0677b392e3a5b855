/*
 * Builds the baseline's main window in one pass from the constructor: title, menus and tool bar,
 * status bar, then the point view in the middle. Menu items and tool bar buttons share the same
 * QAction objects, so an icon, a prompt or an enabled state set once holds in both places. The
 * prompts reach the status bar through Qt's own status tip handling in QMainWindow. Widgets and
 * actions belong to Qt parents, so nothing here deletes them.
 */
#include "bench/baseline/CBaselineFrame.h"

#include "bench/baseline/CBaselineView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

CBaselineFrame::CBaselineFrame() : m_pView(new CBaselineView(this))
{
    setWindowTitle(QStringLiteral("제목 없음 - Dolmi"));
    CreateMenusAndToolBar();
    CreateStatusBar();
    setCentralWidget(m_pView);
}

namespace
{
// The prompt that the status bar shows while the item is highlighted, and the
// tool tip of its button, as Dolmi's strings give them.
void Prompt(QAction* pAction, const char* pszPrompt, const char* pszTip)
{
    pAction->setStatusTip(QString::fromUtf8(pszPrompt));
    // Null leaves the tip unset, and Qt then derives it from the item's text; the callers pass
    // null for items that have no button.
    if (pszTip != nullptr)
        pAction->setToolTip(QString::fromUtf8(pszTip));
}
} // namespace

void CBaselineFrame::CreateMenusAndToolBar()
{
    // The same 16 x 15 button images as Dolmi's tool bar, one strip.
    const QPixmap strip(QStringLiteral(":/baseline/Toolbar.bmp"));
    // Image n starts at x = n * 16, so icon(3) takes columns 48 to 63. Each copy is a pixmap of
    // its own and outlives the strip, which goes at the end of this method.
    auto icon = [&strip](int nIndex) { return QIcon(strip.copy(nIndex * 16, 0, 16, 15)); };

    QMenu* pFile = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    QAction* pNew = pFile->addAction(icon(0), QStringLiteral("새로 만들기(&N)"));
    pNew->setShortcut(QKeySequence::New);
    Prompt(pNew, "새 문서를 만듭니다.", "새로 만들기");
    QAction* pOpen = pFile->addAction(icon(1), QStringLiteral("열기(&O)..."));
    pOpen->setShortcut(QKeySequence::Open);
    Prompt(pOpen, "기존 문서를 엽니다.", "열기");
    QAction* pSave = pFile->addAction(icon(2), QStringLiteral("저장(&S)"));
    pSave->setShortcut(QKeySequence::Save);
    Prompt(pSave, "활성 문서를 저장합니다.", "저장");
    Prompt(pFile->addAction(QStringLiteral("다른 이름으로 저장(&A)...")),
           "활성 문서를 새 이름으로 저장합니다.", nullptr);
    pFile->addSeparator();
    QAction* pRecent = pFile->addAction(QStringLiteral("최근에 사용한 파일"));
    pRecent->setEnabled(false);
    Prompt(pRecent, "현재 문서를 엽니다.", nullptr);
    pFile->addSeparator();
    QAction* pExit = pFile->addAction(QStringLiteral("끝내기(&X)"));
    Prompt(pExit, "문서를 저장할지를 묻고 응용 프로그램을 끝냅니다.", nullptr);
    connect(pExit, &QAction::triggered, this, &QWidget::close);

    QMenu* pEdit = menuBar()->addMenu(QStringLiteral("편집(&E)"));
    QAction* pUndo = pEdit->addAction(QStringLiteral("실행 취소(&U)"));
    pUndo->setShortcut(QKeySequence::Undo);
    Prompt(pUndo, "마지막 작업 실행을 취소합니다.", nullptr);
    pEdit->addSeparator();
    QAction* pCut = pEdit->addAction(icon(3), QStringLiteral("잘라내기(&T)"));
    pCut->setShortcut(QKeySequence::Cut);
    Prompt(pCut, "선택 영역을 잘라내어 클립보드에 넣습니다.", "잘라내기");
    QAction* pCopy = pEdit->addAction(icon(4), QStringLiteral("복사(&C)"));
    pCopy->setShortcut(QKeySequence::Copy);
    Prompt(pCopy, "선택 영역을 복사하여 클립보드에 넣습니다.", "복사");
    QAction* pPaste = pEdit->addAction(icon(5), QStringLiteral("붙여넣기(&P)"));
    pPaste->setShortcut(QKeySequence::Paste);
    Prompt(pPaste, "클립보드 내용을 삽입합니다.", "붙여넣기");
    // Nothing handles them, as in Dolmi.
    for (QAction* pAction : {pUndo, pCut, pCopy, pPaste})
        pAction->setEnabled(false);

    // Made before the View menu, which needs its toggle action, but filled last, because the
    // buttons follow the order of the addAction calls and reuse actions from several menus.
    QToolBar* pToolBar = addToolBar(QStringLiteral("표준"));
    pToolBar->setIconSize(QSize(16, 15));

    QMenu* pView = menuBar()->addMenu(QStringLiteral("보기(&V)"));
    // This checkable action belongs to the tool bar, which keeps it in step with its visibility,
    // so it needs no connection here.
    pView->addAction(pToolBar->toggleViewAction());
    Prompt(pToolBar->toggleViewAction(), "도구 모음을 표시하거나 숨깁니다.", nullptr);
    QAction* pStatus = pView->addAction(QStringLiteral("상태 표시줄(&S)"));
    Prompt(pStatus, "상태 표시줄을 표시하거나 숨깁니다.", nullptr);
    pStatus->setCheckable(true);
    // Checked before the connection below, so this first change doesn't run the handler.
    pStatus->setChecked(true);
    connect(pStatus, &QAction::toggled, this, [this](bool bOn) { statusBar()->setVisible(bOn); });

    QMenu* pHelp = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
    QAction* pAbout = pHelp->addAction(icon(7), QStringLiteral("Dolmi 정보(&A)..."));
    Prompt(pAbout, "프로그램 정보, 버전 번호, 저작권을 표시합니다.", "정보");

    pToolBar->addAction(pNew);
    pToolBar->addAction(pOpen);
    pToolBar->addAction(pSave);
    pToolBar->addSeparator();
    pToolBar->addAction(pCut);
    pToolBar->addAction(pCopy);
    pToolBar->addAction(pPaste);
    pToolBar->addSeparator();
    QAction* pPrint = pToolBar->addAction(icon(6), QStringLiteral("인쇄"));
    // No prompt and no tip, and disabled, as Dolmi's Print button.
    pPrint->setStatusTip(QString());
    pPrint->setToolTip(QString());
    pPrint->setEnabled(false);
    pToolBar->addAction(pAbout);
}

void CBaselineFrame::CreateStatusBar()
{
    statusBar()->showMessage(QStringLiteral("준비"));
    for (const char* pszIndicator : {"CAP", "NUM", "SCRL"})
    {
        auto* pLabel = new QLabel(QString::fromLatin1(pszIndicator));
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The status bar takes ownership of the label. Permanent widgets stay visible at the right
        // while messages come and go.
        statusBar()->addPermanentWidget(pLabel);
    }
}
