/*
 * Builds a plain Qt window with menus, tool bar, status bar and a central point view. The
 * constructor makes the view first, then the menus and tool bar together, then the status bar.
 * Menu entries and tool bar buttons are largely the same QAction objects, so a shortcut, icon or
 * enabled state set once holds in both places. Qt's parent-child ownership frees the widgets and
 * actions with the frame, so there is no destructor here.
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

void CBaselineFrame::CreateMenusAndToolBar()
{
    // The same 16 x 15 button images as Dolmi's tool bar, one strip.
    const QPixmap strip(QStringLiteral(":/baseline/Toolbar.bmp"));
    // Cuts one button image out of the strip: index 3 starts at x = 48 and covers columns 48 to
    // 63. The lambda holds the strip by reference, so it must not outlive this function.
    auto icon = [&strip](int nIndex) { return QIcon(strip.copy(nIndex * 16, 0, 16, 15)); };

    QMenu* pFile = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    QAction* pNew = pFile->addAction(icon(0), QStringLiteral("새로 만들기(&N)"));
    pNew->setShortcut(QKeySequence::New);
    QAction* pOpen = pFile->addAction(icon(1), QStringLiteral("열기(&O)..."));
    pOpen->setShortcut(QKeySequence::Open);
    QAction* pSave = pFile->addAction(icon(2), QStringLiteral("저장(&S)"));
    pSave->setShortcut(QKeySequence::Save);
    pFile->addAction(QStringLiteral("다른 이름으로 저장(&A)..."));
    pFile->addSeparator();
    pFile->addAction(QStringLiteral("최근에 사용한 파일"))->setEnabled(false);
    pFile->addSeparator();
    QAction* pExit = pFile->addAction(QStringLiteral("끝내기(&X)"));
    connect(pExit, &QAction::triggered, this, &QWidget::close);

    QMenu* pEdit = menuBar()->addMenu(QStringLiteral("편집(&E)"));
    pEdit->addAction(QStringLiteral("실행 취소(&U)"))->setShortcut(QKeySequence::Undo);
    pEdit->addSeparator();
    QAction* pCut = pEdit->addAction(icon(3), QStringLiteral("잘라내기(&T)"));
    pCut->setShortcut(QKeySequence::Cut);
    QAction* pCopy = pEdit->addAction(icon(4), QStringLiteral("복사(&C)"));
    pCopy->setShortcut(QKeySequence::Copy);
    QAction* pPaste = pEdit->addAction(icon(5), QStringLiteral("붙여넣기(&P)"));
    pPaste->setShortcut(QKeySequence::Paste);

    // The tool bar is created before the View menu because that menu takes its toggle action; its
    // buttons are added last, once the Help menu has made pAbout.
    QToolBar* pToolBar = addToolBar(QStringLiteral("표준"));
    pToolBar->setIconSize(QSize(16, 15));

    QMenu* pView = menuBar()->addMenu(QStringLiteral("보기(&V)"));
    pView->addAction(pToolBar->toggleViewAction());
    QAction* pStatus = pView->addAction(QStringLiteral("상태 표시줄(&S)"));
    pStatus->setCheckable(true);
    // Checked before the connection below is made, so this first change does not run the handler.
    pStatus->setChecked(true);
    connect(pStatus, &QAction::toggled, this, [this](bool bOn) { statusBar()->setVisible(bOn); });

    QMenu* pHelp = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
    QAction* pAbout = pHelp->addAction(icon(7), QStringLiteral("Dolmi 정보(&A)..."));

    pToolBar->addAction(pNew);
    pToolBar->addAction(pOpen);
    pToolBar->addAction(pSave);
    pToolBar->addSeparator();
    pToolBar->addAction(pCut);
    pToolBar->addAction(pCopy);
    pToolBar->addAction(pPaste);
    pToolBar->addSeparator();
    // This action belongs to the tool bar alone; no menu holds it.
    pToolBar->addAction(icon(6), QStringLiteral("인쇄"));
    pToolBar->addAction(pAbout);
}

void CBaselineFrame::CreateStatusBar()
{
    // Without a timeout the message stays until it is replaced or cleared.
    statusBar()->showMessage(QStringLiteral("준비"));
    for (const char* pszIndicator : {"CAP", "NUM", "SCRL"})
    {
        auto* pLabel = new QLabel(QString::fromLatin1(pszIndicator));
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Permanent widgets sit at the right end, where temporary messages do not cover them; the
        // status bar becomes the label's owner.
        statusBar()->addPermanentWidget(pLabel);
    }
}
