/*
 * Drives the program's main window with clicks, keys, menu openings and command messages, and
 * checks the title, menus, status bar prompts, docking and exit. Most checks compare two sides of
 * one state: what the framework's frame and document report, and what the Qt widgets show. Menu
 * items are brought up to date when their pop-up opens, so tests open a menu before reading its
 * items and hide it afterwards. Commands chosen by menu or key run from the event loop, which is
 * why Settle() stands between an action and its result.
 */
#include "tests/src/ProgramFixture.h"
#include "tests/support/CTempDir.h"
#include "tests/support/TestTimeLimit.h"

#include "framework/core/AfxRes.h"
#include "framework/settings/CRegistry.h"
#include "framework/settings/CRegistryTree.h"
#include "framework/ui/bars/CStatusBar.h"
#include "framework/ui/frame/CControlBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QToolBar>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

class MainFrame : public ProgramTest
{
protected:
    // The cast is unchecked and relies on this ID being given to a CStatusBar and to no other kind
    // of bar.
    CStatusBar* StatusBar() const
    {
        return static_cast<CStatusBar*>(Frame()->GetControlBar(AFX_IDW_STATUS_BAR));
    }
    // Pane 0 is the one that shows prompts and, when idle, the ready text "준비".
    std::string MessagePane() const { return StatusBar()->GetPaneText(0); }

    // Positions follow the menu bar: 0 File, 1 Edit, 2 View, 3 Help. This only fetches the pop-up;
    // it neither opens it nor updates its items.
    QMenu* QtPopup(int nPos) const { return MainWindow()->menuBar()->actions().at(nPos)->menu(); }
    // Opens the pop-up as the user does; its items are then up to date.
    QMenu* Open(int nPos)
    {
        QMenu* pMenu = QtPopup(nPos);
        // popup() returns at once, unlike exec(), so the test goes on while the menu is open. The
        // caller has to hide it.
        pMenu->popup(MainWindow()->mapToGlobal(QPoint(10, 30)));
        Settle();
        return pMenu;
    }
    // The text that the menu draws for an item: its label, then after a tab
    // what the key column shows.
    static QString Shown(QMenu* pMenu, QAction* pAction)
    {
        // initStyleOption is protected in QMenu. The using-declaration makes its name reachable
        // through this type, of which no object is ever made.
        struct CMenuOption : QMenu
        {
            using QMenu::initStyleOption;
        };
        // The pointer's type is that of a QMenu member, because the using-declaration only renames
        // access to it. It can therefore be applied to any QMenu without a cast.
        void (QMenu::*pInit)(QStyleOptionMenuItem*, const QAction*) const =
            &CMenuOption::initStyleOption;
        QStyleOptionMenuItem option;
        (pMenu->*pInit)(&option, pAction);
        return option.text;
    }
    // Separators and submenu titles are passed over, because an action without data reads as 0 and
    // could be taken for a command. Opening a menu makes its items again, so a result is good only
    // until the next opening; null means the menu has no such command.
    QAction* Item(QMenu* pMenu, UINT nID) const
    {
        for (QAction* pAction : pMenu->actions())
        {
            if (!pAction->isSeparator() && pAction->menu() == nullptr &&
                pAction->data().toUInt() == nID)
                return pAction;
        }
        return nullptr;
    }
};

TEST_F(MainFrame, TitleNamesTheUntitledDocumentThenTheProgram)
{
    EXPECT_EQ(Frame()->GetWindowText(), "Untitled - Dolmi");
    EXPECT_EQ(MainWindow()->windowTitle(), QString("Untitled - Dolmi"));
    // This style bit puts the document's name before the program's, the order that both titles
    // above show.
    EXPECT_TRUE(Frame()->GetStyle() & FWS_PREFIXTITLE);
}

TEST_F(MainFrame, MenuBarHasTheFourKoreanPopUps)
{
    QStringList titles;
    for (QAction* pAction : MainWindow()->menuBar()->actions())
        titles << pAction->text();
    EXPECT_EQ(titles, (QStringList{"파일(&F)", "편집(&E)", "보기(&V)", "도움말(&H)"}));
    QMenu* pFile = QtPopup(0);
    QStringList items;
    // Separators are written as "-", so the list also fixes their places. Other tests rely on
    // these positions, for instance on index 6 being the separator after the recent files.
    for (QAction* pAction : pFile->actions())
        items << (pAction->isSeparator() ? QString("-") : Shown(pFile, pAction));
    EXPECT_EQ(items, (QStringList{"새로 만들기(&N)\tCtrl+N", "열기(&O)...\tCtrl+O",
                                  "저장(&S)\tCtrl+S", "다른 이름으로 저장(&A)...", "-",
                                  "최근에 사용한 파일", "-", "끝내기(&X)"}));
}

TEST_F(MainFrame, OpeningAPopUpUpdatesItsItems)
{
    struct Case
    {
        int nPopup;
        UINT nID;
        bool bEnabled;
        bool bChecked;
    };
    // The recent-file item is grayed because no file has been opened yet. The Edit commands are
    // grayed as well, and only the two View items carry a check mark.
    const Case cases[] = {
        {0, ID_FILE_NEW, true, false},        {0, ID_FILE_OPEN, true, false},
        {0, ID_FILE_SAVE, true, false},       {0, ID_FILE_SAVE_AS, true, false},
        {0, ID_FILE_MRU_FILE1, false, false}, {0, ID_APP_EXIT, true, false},
        {1, ID_EDIT_UNDO, false, false},      {1, ID_EDIT_CUT, false, false},
        {1, ID_EDIT_COPY, false, false},      {1, ID_EDIT_PASTE, false, false},
        {2, ID_VIEW_TOOLBAR, true, true},     {2, ID_VIEW_STATUS_BAR, true, true},
        {3, ID_APP_ABOUT, true, false},
    };
    for (const Case& c : cases)
    {
        QMenu* pMenu = Open(c.nPopup);
        QAction* pAction = Item(pMenu, c.nID);
        ASSERT_NE(pAction, nullptr) << c.nID;
        EXPECT_EQ(pAction->isEnabled(), c.bEnabled) << c.nID;
        EXPECT_EQ(pAction->isChecked(), c.bChecked) << c.nID;
        // Closed before the next round so that two pop-ups are never open at once.
        pMenu->hide();
        Settle();
    }
}

TEST_F(MainFrame, ViewTogglesHideAndShowTheirBarsWithCheckMarks)
{
    // Each ID serves twice: as the bar's own ID for GetControlBar() and as the command that
    // toggles it. The casts give the braced list a single element type, without which the loop
    // wouldn't compile if the constants differ in type.
    for (UINT nID : {UINT(ID_VIEW_TOOLBAR), UINT(ID_VIEW_STATUS_BAR)})
    {
        CControlBar* pBar = Frame()->GetControlBar(nID);
        ASSERT_NE(pBar, nullptr) << nID;
        int nViewHeight = ViewWidget()->height();

        Frame()->SendMessage(WM_COMMAND, nID);
        Settle();
        EXPECT_FALSE(pBar->IsWindowVisible()) << nID;
        EXPECT_GT(ViewWidget()->height(), nViewHeight) << "the view takes the bar's place";
        QMenu* pView = Open(2);
        EXPECT_FALSE(Item(pView, nID)->isChecked()) << nID;
        pView->hide();

        Frame()->SendMessage(WM_COMMAND, nID);
        Settle();
        EXPECT_TRUE(pBar->IsWindowVisible()) << nID;
        // The height must return to exactly the earlier value, which shows that the bar came back
        // to its old place and size.
        EXPECT_EQ(ViewWidget()->height(), nViewHeight);
        pView = Open(2);
        EXPECT_TRUE(Item(pView, nID)->isChecked()) << nID;
        pView->hide();
        Settle();
    }
}

// A choice runs its command after the menu has closed and handed the choice
// out, never from within the menu's own handling of the key: when the item's
// signal has reached everyone who listens to it (the program first: it
// connected when the menu was filled), the menu is closed and the document
// untouched; New clears it afterwards.
TEST_F(MainFrame, MenuChoiceRunsItsCommandAfterTheMenuCloses)
{
    Click({20, 20});
    ASSERT_EQ(Doc()->m_nCount, 1);
    Doc()->SetModifiedFlag(false); // as if saved: New asks nothing
    QMenu* pFile = Open(0);
    QAction* pNew = Item(pFile, ID_FILE_NEW);
    ASSERT_NE(pNew, nullptr);
    // The three results start with values that fail the checks below, so a slot that never ran
    // can't pass for a good outcome.
    int nCountAtChoice = -1;
    bool bMenuShownAtChoice = true;
    QWidget* pPopupAtChoice = pFile;
    const QMetaObject::Connection choice =
        QObject::connect(pNew, &QAction::triggered, pFile,
                         [&]
                         {
                             nCountAtChoice = Doc()->m_nCount;
                             bMenuShownAtChoice = pFile->isVisible();
                             pPopupAtChoice = QApplication::activePopupWidget();
                         });
    // Return chooses the active item, so New has to be made active first.
    pFile->setActiveAction(pNew);
    QTest::keyClick(pFile, Qt::Key_Return);
    // The slot refers to local variables, so it is detached as soon as the key has been handled.
    QObject::disconnect(choice);
    EXPECT_FALSE(bMenuShownAtChoice);
    EXPECT_EQ(pPopupAtChoice, nullptr);
    EXPECT_EQ(nCountAtChoice, 1) << "New ran within the menu's handling of the key";
    Settle();
    EXPECT_EQ(Doc()->m_nCount, 0);
}

// The program keeps four recent files: after five opened, the File menu
// numbers the last four, most recent first, and at exit the stored list
// holds the same four.
TEST_F(MainFrame, FileMenuAndStoredListKeepTheFourLatestFiles)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i)
    {
        const std::string strPath = files.filePath(QString("f%1").arg(i)).toStdString();
        // Each file holds one point in the program's own format, so that opening it succeeds and
        // puts it on the recent list.
        CTempDir::WriteBytes(strPath, PointFile({{10, 20}}));
        ASSERT_NE(m_pApp->OpenDocumentFile(strPath), nullptr) << strPath;
        paths.push_back(strPath);
    }
    Settle();

    QMenu* pFile = Open(0);
    QStringList numbered;
    for (QAction* pAction : pFile->actions())
    {
        const UINT nID = pAction->data().toUInt();
        // Accepts all sixteen recent-file IDs although four are expected. A fifth entry would thus
        // be collected and fail the count, not slip past unseen.
        if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16)
            numbered << pAction->text();
    }
    pFile->hide();
    Settle();
    ASSERT_EQ(numbered.size(), 4) << numbered.join(", ").toStdString();
    for (int i = 0; i < 4; ++i)
    {
        const QString strExpected = QString("f%1").arg(5 - i);
        // Entry i carries the number i + 1 and file 5 - i: the first starts with "&1 " and ends in
        // f5, the last starts with "&4 " and ends in f2. The text between is left open, since the
        // folder differs from run to run.
        EXPECT_TRUE(numbered[i].startsWith(QString("&%1 ").arg(i + 1)) &&
                    numbered[i].endsWith(strExpected))
            << numbered[i].toStdString() << ", not item " << i + 1 << " for "
            << strExpected.toStdString();
    }

    // Leaving the instance writes the settings, so the file may only be read after this call.
    m_pApp->ExitInstance();
    std::ifstream in(m_configDir.filePath("dolmi/registry.reg").toStdString(), std::ios::binary);
    const std::string strStored{std::istreambuf_iterator<char>(in), {}};
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(strStored);
    ASSERT_TRUE(tree) << strStored;
    const CRegistryTree::Key* pList = tree->Find(
        {"HKEY_CURRENT_USER", "software", "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램",
         "Dolmi", "Recent File List"});
    ASSERT_NE(pList, nullptr) << strStored;
    std::vector<std::pair<std::string, CRegistryTree::Value>> expected;
    // paths[4 - i] counts back from the newest: File1 is paths[4], which is f5, and File4 is
    // paths[1], which is f2. The oldest, f1 at paths[0], has dropped out.
    for (std::size_t i = 0; i < 4; ++i)
        expected.emplace_back("File" + std::to_string(i + 1), CRegistry::MakeString(paths[4 - i]));
    // Compares the whole list, so a leftover fifth value or a different order fails too.
    EXPECT_EQ(pList->GetValues(), expected) << strStored;
}

TEST_F(MainFrame, HighlightedItemsShowTheirPromptsAndClosingShowsReady)
{
    EXPECT_EQ(MessagePane(), "준비");
    QMenu* pFile = Open(0);
    EXPECT_EQ(MessagePane(), "") << "the highlighted pop-up title has no prompt";

    struct Case
    {
        UINT nID;
        const char* pszPrompt;
    };
    const Case cases[] = {
        {ID_FILE_NEW, "새 문서를 만듭니다."},
        {ID_FILE_SAVE_AS, "활성 문서를 새 이름으로 저장합니다."},
        {ID_FILE_MRU_FILE1, "현재 문서를 엽니다."},
        {ID_APP_EXIT, "문서를 저장할지를 묻고 응용 프로그램을 끝냅니다."},
    };
    for (const Case& c : cases)
    {
        QAction* pAction = Item(pFile, c.nID);
        ASSERT_NE(pAction, nullptr);
        // Sends the menu's own signal in place of a pointer movement, so the prompts are checked
        // without depending on where the items are drawn.
        emit pFile->hovered(pAction);
        EXPECT_EQ(MessagePane(), c.pszPrompt) << c.nID;
    }
    pFile->hide();
    Settle();
    EXPECT_EQ(MessagePane(), "준비");
}

TEST_F(MainFrame, GrayedItemsAreHighlightedWithTheirPromptsButDoNothing)
{
    // Every Edit item is grayed; the pointer and the arrow keys still
    // highlight them one by one, and the pane shows what each would do.
    QMenu* pEdit = Open(1);
    QAction* pCut = Item(pEdit, ID_EDIT_CUT);
    ASSERT_NE(pCut, nullptr);
    ASSERT_FALSE(pCut->isEnabled());
    QPoint ptCut = pEdit->actionGeometry(pCut).center();
    // Starts 40 pixels lower so that the next call is a real movement onto the item; a pointer
    // already resting there might not highlight it.
    QTest::mouseMove(pEdit, ptCut + QPoint(0, 40));
    QTest::mouseMove(pEdit, ptCut);
    EXPECT_EQ(pEdit->activeAction(), pCut);
    EXPECT_EQ(MessagePane(), "선택 영역을 잘라내어 클립보드에 넣습니다.");
    QTest::keyClick(pEdit, Qt::Key_Down);
    EXPECT_EQ(pEdit->activeAction(), Item(pEdit, ID_EDIT_COPY));
    EXPECT_EQ(MessagePane(), "선택 영역을 복사하여 클립보드에 넣습니다.");
    // Goes from Copy back to Cut; the next key reaches Undo.
    QTest::keyClick(pEdit, Qt::Key_Up);
    QTest::keyClick(pEdit, Qt::Key_Up); // over the separator
    EXPECT_EQ(MessagePane(), "마지막 작업 실행을 취소합니다.");

    // Choosing a grayed item sends nothing: the menu stays, the points too.
    Click({40, 40});
    // Taken after the click, so the later comparison shows that choosing a grayed item neither
    // removed nor added a point.
    int nCount = Doc()->m_nCount;
    pEdit = Open(1);
    QTest::keyClick(pEdit, Qt::Key_Down);
    QTest::keyClick(pEdit, Qt::Key_Return);
    pEdit->hide();
    Settle();
    EXPECT_EQ(Doc()->m_nCount, nCount);
    EXPECT_EQ(MessagePane(), "준비");
}

TEST_F(MainFrame, PointerOnASeparatorEmptiesThePane)
{
    QMenu* pFile = Open(0);
    QAction* pSaveAs = Item(pFile, ID_FILE_SAVE_AS);
    ASSERT_NE(pSaveAs, nullptr);
    QPoint ptSaveAs = pFile->actionGeometry(pSaveAs).center();
    QTest::mouseMove(pFile, ptSaveAs + QPoint(0, 60));
    QTest::mouseMove(pFile, ptSaveAs);
    EXPECT_EQ(MessagePane(), "활성 문서를 새 이름으로 저장합니다.");
    // Straight onto the separator below the recent files, past them.
    QAction* pSeparator = pFile->actions().at(6);
    // The index counts separators: New 0, Open 1, Save 2, Save As 3, separator 4, recent file 5,
    // separator 6. If the menu's order changes, this stops the test before it hovers over a real
    // item.
    ASSERT_TRUE(pSeparator->isSeparator());
    QTest::mouseMove(pFile, pFile->actionGeometry(pSeparator).center());
    // The pane still held the Save As prompt, so the separator itself must have cleared it.
    EXPECT_EQ(MessagePane(), "");
    pFile->hide();
    Settle();
    EXPECT_EQ(MessagePane(), "준비");
}

TEST_F(MainFrame, MenuSelectPromptsCoverSystemCommandsAndItemsWithoutString)
{
    struct Case
    {
        UINT nItemID;
        UINT nFlags;
        const char* pszPrompt;
    };
    // The flags decide before the ID does: ID_FILE_NEW has a prompt, yet with MF_POPUP the pane
    // stays empty. The rows without text follow ones with text or one another, so a prompt left
    // standing from SC_RESTORE would show up.
    const Case cases[] = {
        {SC_MOVE, 0, "창 위치를 변경합니다."},
        {SC_CLOSE, 0, "문서를 저장할 것인지 확인하고 활성 창을 닫습니다."},
        {SC_RESTORE, 0, "창을 보통 크기로 복원합니다."},
        {0xF1E0, 0, ""},             // a system command without a string
        {ID_FILE_PRINT, 0, ""},      // a command without a string
        {ID_FILE_NEW, MF_POPUP, ""}, // a pop-up
        {0, MF_SEPARATOR, ""},       // a separator
        {ID_APP_ABOUT, 0, "프로그램 정보, 버전 번호, 저작권을 표시합니다."},
    };
    for (const Case& c : cases)
    {
        // Calls the handler directly, because system commands such as SC_MOVE have no item in the
        // program's own pop-ups to hover over.
        Frame()->OnMenuSelect(c.nItemID, c.nFlags, Popup(0));
        EXPECT_EQ(MessagePane(), c.pszPrompt) << c.nItemID;
    }
    Frame()->OnMenuSelect(0, 0xFFFF, nullptr); // the menu closed
    EXPECT_EQ(MessagePane(), "준비");
}

TEST_F(MainFrame, GetMessageStringCutsAtTheFirstLineFeed)
{
    std::string str;
    Frame()->GetMessageString(ID_FILE_NEW, str);
    EXPECT_EQ(str, "새 문서를 만듭니다.");
    // The string still holds the New prompt from the first call, so an empty result proves that a
    // missing text clears it and doesn't leave the old one.
    Frame()->GetMessageString(ID_HELP, str);
    EXPECT_EQ(str, "");
}

TEST_F(MainFrame, KeysRunOnlyCommandsThatAreEnabled)
{
    struct Case
    {
        Qt::Key eKey;
        Qt::KeyboardModifiers modifiers;
        bool bNewRuns;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, false},      {Qt::Key_X, Qt::ControlModifier, false},
        {Qt::Key_C, Qt::ControlModifier, false},      {Qt::Key_V, Qt::ControlModifier, false},
        {Qt::Key_Backspace, Qt::AltModifier, false},  {Qt::Key_Delete, Qt::ShiftModifier, false},
        {Qt::Key_Insert, Qt::ControlModifier, false}, {Qt::Key_Insert, Qt::ShiftModifier, false},
        {Qt::Key_F6, Qt::NoModifier, false},          {Qt::Key_F6, Qt::ShiftModifier, false},
        {Qt::Key_F1, Qt::NoModifier, false},          {Qt::Key_N, Qt::NoModifier, false},
        {Qt::Key_N, Qt::ControlModifier, true},
    };
    for (const Case& c : cases)
    {
        // Every round needs a point of its own, because an empty document would look the same
        // whether New ran or not.
        Click({30, 30});
        Doc()->SetModifiedFlag(false); // as if saved: New asks nothing
        int nCount = Doc()->m_nCount;
        std::string strTitle = Frame()->GetWindowText();
        std::string strPane = MessagePane();
        QTest::keyClick(MainWindow(), c.eKey, c.modifiers);
        Settle();
        // Ctrl+N must bring the count to 0, while all other rows must leave it at nCount. Plain N
        // is among them to show that the key without Ctrl does nothing.
        EXPECT_EQ(Doc()->m_nCount, c.bNewRuns ? 0 : nCount) << c.eKey;
        EXPECT_EQ(Frame()->GetWindowText(), strTitle) << c.eKey;
        EXPECT_EQ(MessagePane(), strPane) << c.eKey;
        // A key that opened a box, such as F1 for help, would leave a modal widget behind.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.eKey;
    }
}

// The items show their keys as Qt's shortcuts do, yet a key runs its command
// once, through the accelerator table and never through an item's shortcut:
// with the view focused, with the menu bar selected (F10), with a pop-up open.
TEST_F(MainFrame, ItemKeysRunTheirCommandOnceThroughTheAcceleratorTable)
{
    // Keys go to the native window and not to a chosen widget, so Qt itself decides whether the
    // pop-up, the menu bar or the view receives them.
    QWindow* pWindow = MainWindow()->windowHandle();
    MainWindow()->activateWindow();
    // Focus changes need an active window, and activation comes from the window system some time
    // after the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow(), TestTimeLimit::LeftMs()));
    enum class EState
    {
        ViewFocused,
        MenuBarSelected,
        PopupOpen
    };
    for (EState eState : {EState::ViewFocused, EState::MenuBarSelected, EState::PopupOpen})
    {
        SCOPED_TRACE(static_cast<int>(eState));
        Click({30, 30});
        ASSERT_GT(Doc()->m_nCount, 0);
        Doc()->SetModifiedFlag(false); // as if saved: New asks nothing
        // The round before may have left the focus elsewhere, so each state starts from the view.
        ViewWidget()->setFocus();
        if (eState == EState::MenuBarSelected)
        {
            QTest::keyClick(pWindow, Qt::Key_F10);
            ASSERT_EQ(QApplication::focusWidget(), MainWindow()->menuBar());
        }
        if (eState == EState::PopupOpen)
        {
            QTest::keyClick(pWindow, Qt::Key_F10);
            // F10 only selects the menu bar; Down then opens its first pop-up, File.
            QTest::keyClick(pWindow, Qt::Key_Down);
            ASSERT_TRUE(QtPopup(0)->isVisible());
        }
        // The menu's items are made again when it opens.
        QAction* pNew = Item(QtPopup(0), ID_FILE_NEW);
        ASSERT_NE(pNew, nullptr);
        // The item must really carry Ctrl+N, or the zero count of the spy below would prove
        // nothing.
        ASSERT_EQ(pNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QSignalSpy triggered(pNew, &QAction::triggered);
        QTest::keyClick(pWindow, Qt::Key_N, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(Doc()->m_nCount, 0) << "New ran";
        EXPECT_EQ(triggered.count(), 0) << "not through the item's shortcut";
        // With a pop-up open, the first Escape closes it and the second leaves the menu bar. The
        // check below makes sure the next round doesn't start inside a menu.
        QTest::keyClick(pWindow, Qt::Key_Escape);
        QTest::keyClick(pWindow, Qt::Key_Escape);
        Settle();
        ASSERT_FALSE(QtPopup(0)->isVisible());
    }
}

TEST_F(MainFrame, PaneCommandsAreDisabledByTheView)
{
    for (UINT nID : {UINT(ID_NEXT_PANE), UINT(ID_PREV_PANE), UINT(ID_WINDOW_SPLIT)})
        EXPECT_FALSE(Frame()->IsCommandEnabled(nID)) << nID;
    // The enabled case shows that IsCommandEnabled() doesn't simply refuse everything; printing is
    // refused because it has no handler.
    EXPECT_TRUE(Frame()->IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(Frame()->IsCommandEnabled(ID_FILE_PRINT));
}

// The frame takes bars on all four sides and the tool bar may go to any of
// them; the status bar stays at the bottom.
TEST_F(MainFrame, ToolBarDocksOnEverySideOfTheFrame)
{
    EXPECT_EQ(Frame()->GetDockingStyle(), UINT(CBRS_ALIGN_ANY));
    const QList<QToolBar*> toolBars = MainWindow()->findChildren<QToolBar*>();
    // Exactly one QToolBar also means that the status bar isn't one, so the movable and area
    // checks below concern the tool bar alone.
    ASSERT_EQ(toolBars.size(), 1);
    EXPECT_TRUE(toolBars[0]->isMovable());
    EXPECT_EQ(toolBars[0]->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(MainWindow()->toolBarArea(toolBars[0]), Qt::TopToolBarArea);
}

TEST_F(MainFrame, ViewHasTheSunkenEdgeAndTheFrameNone)
{
    EXPECT_TRUE(View()->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(View()->GetStyle() & WS_BORDER);
    EXPECT_FALSE(Frame()->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(View()->GetDlgCtrlID(), UINT(AFX_IDW_PANE_FIRST));
    // As the central widget the view gets whatever room the docked bars leave, which is what the
    // toggle test measures by its height.
    EXPECT_EQ(MainWindow()->centralWidget(), ViewWidget());
}

TEST_F(MainFrame, ExitClosesTheDocumentAndDestroysTheFrame)
{
    // The document is untouched here, so exit has no reason to ask about saving, and no box holds
    // up Settle().
    Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Settle();
    // The frame is gone by now, so Frame() and the window must not be used any more; only the
    // application object is still there to be asked.
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);
}

} // namespace
