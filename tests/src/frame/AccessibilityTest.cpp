/*
 * Reads the running program's window through Qt's accessibility interfaces, as a screen reader
 * would, and compares roles, names, states and actions with fixed tables. The fixture's lookups
 * build on each other: a control bar is found by its ID, the button strip among the children of
 * its widget, and a single button by its name among the strip's interfaces. Clicks and press
 * actions take effect through the event loop, so the tests call Settle() before they read the
 * document. The last test needs no window and checks only how names are cut out of menu texts.
 */
#include "framework/core/AfxRes.h"
#include "framework/ui/access/AfxAccessible.h"
#include "framework/ui/bars/CToolBarStrip.h"
#include "framework/ui/frame/CControlBar.h"
#include "tests/src/ProgramFixture.h"
#include "tests/support/TestTimeLimit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <string>
#include <vector>

namespace
{

class AccessibilityTest : public ProgramTest
{
protected:
    // Hides the base's static function of the same name, so the base has to be called here or its
    // own set-up would be skipped. The accessibility support is installed after it, once for all
    // tests of the suite.
    static void SetUpTestSuite()
    {
        ProgramTest::SetUpTestSuite();
        AfxInstallAccessibility();
    }

    CControlBar& Bar(UINT nID) const
    {
        CControlBar* pBar = Frame()->GetControlBar(nID);
        EXPECT_NE(pBar, nullptr);
        return *pBar;
    }

    // Looks only at direct children of the tool bar's widget and takes the first strip. The result
    // is null when there is none, which Buttons() passes on as a null interface.
    CToolBarStrip* Strip() const
    {
        for (QObject* pChild : AfxGetWidget(Bar(AFX_IDW_TOOLBAR))->children())
        {
            if (auto* pStrip = dynamic_cast<CToolBarStrip*>(pChild))
                return pStrip;
        }
        return nullptr;
    }

    // The interface belongs to Qt's cache, so callers must not delete it.
    QAccessibleInterface* Buttons() const
    {
        CToolBarStrip* pStrip = Strip();
        return pStrip != nullptr ? QAccessible::queryAccessibleInterface(pStrip) : nullptr;
    }

    // The role is compared before the name because separators have an empty name too: an empty
    // strName would find the unnamed printing button at index 8, not the separator at index 3. The
    // name must match in full, and null means no such button or no strip.
    QAccessibleInterface* ButtonNamed(const QString& strName) const
    {
        QAccessibleInterface* pBar = Buttons();
        for (int i = 0; pBar != nullptr && i < pBar->childCount(); ++i)
        {
            QAccessibleInterface* pChild = pBar->child(i);
            if (pChild->role() == QAccessible::PushButton &&
                pChild->text(QAccessible::Name) == strName)
                return pChild;
        }
        return nullptr;
    }
};

// One expected child of the strip, its name in UTF-8. bEnabled isn't read for separators, since
// the loop leaves them before the state checks.
struct ItemCase
{
    QAccessible::Role eRole;
    const char* pszName;
    bool bEnabled;
};

TEST_F(AccessibilityTest, ToolBarItemsReadAsButtonsAndSeparatorsWithTheirState)
{
    // The buttons of the program's tool bar in order; the edit commands and
    // printing have no handler and are grayed, and printing has no tip.
    const std::vector<ItemCase> expected = {
        {QAccessible::PushButton, "새로 만들기", true}, {QAccessible::PushButton, "열기", true},
        {QAccessible::PushButton, "저장", true},        {QAccessible::Separator, "", true},
        {QAccessible::PushButton, "잘라내기", false},   {QAccessible::PushButton, "복사", false},
        {QAccessible::PushButton, "붙여넣기", false},   {QAccessible::Separator, "", true},
        {QAccessible::PushButton, "", false},           {QAccessible::PushButton, "정보", true},
    };
    QAccessibleInterface* pBar = Buttons();
    ASSERT_NE(pBar, nullptr);
    // Has to stop the test on a mismatch, because the loop runs to childCount() and indexes the
    // table with the same number.
    ASSERT_EQ(pBar->childCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < pBar->childCount(); ++i)
    {
        SCOPED_TRACE(i);
        const ItemCase& item = expected[static_cast<std::size_t>(i)];
        QAccessibleInterface* pItem = pBar->child(i);
        ASSERT_NE(pItem, nullptr);
        // A client may keep the pointer it was given, so asking twice for one index must not make
        // a second interface.
        EXPECT_EQ(pBar->child(i), pItem) << "the same interface each time";
        EXPECT_EQ(pBar->indexOfChild(pItem), i);
        EXPECT_EQ(pItem->parent(), pBar);
        EXPECT_EQ(pItem->role(), item.eRole);
        EXPECT_EQ(pItem->text(QAccessible::Name), QString::fromUtf8(item.pszName));
        // A separator can't be pressed, so it has no action interface at all, and the checks below
        // would have nothing to read.
        if (item.eRole != QAccessible::PushButton)
        {
            EXPECT_EQ(pItem->actionInterface(), nullptr);
            continue;
        }
        EXPECT_EQ(pItem->state().disabled, !item.bEnabled);
        EXPECT_FALSE(pItem->state().invisible);
        ASSERT_NE(pItem->actionInterface(), nullptr);
        // A grayed button still has an action interface, but the press action is missing from its
        // names. Cut, for example, expects contains() to be false, just as its bEnabled is.
        EXPECT_EQ(pItem->actionInterface()->actionNames().contains(
                      QAccessibleActionInterface::pressAction()),
                  item.bEnabled);
        // Where the button is drawn, and found again from there.
        const QRect rect = pItem->rect();
        // The item's rectangle is in screen coordinates and the strip's in its own, so the sizes
        // compare directly while the corner has to be mapped first.
        EXPECT_EQ(rect.size(), Strip()->GetItemRect(i).size());
        EXPECT_EQ(rect.topLeft(), Strip()->mapToGlobal(Strip()->GetItemRect(i).topLeft()));
        EXPECT_EQ(pBar->childAt(rect.center().x(), rect.center().y()), pItem);
    }
    // The index one past the end must give null, not the last item or a new interface.
    EXPECT_EQ(pBar->child(pBar->childCount()), nullptr);
}

// The name is the short tip and the description the full sentence that the status bar shows for
// the same command.
TEST_F(AccessibilityTest, ButtonDescriptionIsItsPrompt)
{
    QAccessibleInterface* pNew = ButtonNamed(QString::fromUtf8("새로 만들기"));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->text(QAccessible::Description), QString::fromUtf8("새 문서를 만듭니다."));
}

TEST_F(AccessibilityTest, PressActionRunsTheCommandOnceTheRequestIsAnswered)
{
    // Puts one point in the document, so that New has something to clear: the count goes from 1 to
    // 0 only if the command ran.
    Click(QPoint(40, 40));
    Settle();
    ASSERT_EQ(Doc()->m_nCount, 1);
    Doc()->SetModifiedFlag(false); // as if saved: New asks nothing
    QAccessibleInterface* pNew = ButtonNamed(QString::fromUtf8("새로 만들기"));
    ASSERT_NE(pNew, nullptr);
    // Only queues the command. Were it run inside this call, a command that opens a modal box
    // would keep the caller waiting for its answer until the box closed.
    pNew->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Doc()->m_nCount, 1) << "the command waits for the event loop";
    Settle();
    EXPECT_EQ(Doc()->m_nCount, 0) << "New emptied the document";
}

TEST_F(AccessibilityTest, GrayedButtonIgnoresThePressAction)
{
    QAccessibleInterface* pCut = ButtonNamed(QString::fromUtf8("잘라내기"));
    ASSERT_NE(pCut, nullptr);
    ASSERT_TRUE(pCut->state().disabled);
    Click(QPoint(40, 40));
    Settle();
    // Calls the action although a grayed button doesn't list it, as a client that skips
    // actionNames() could. The point from the click must survive.
    pCut->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_EQ(Doc()->m_nCount, 1);
}

TEST_F(AccessibilityTest, PressingAboutOpensTheNamedBox)
{
    QAccessibleInterface* pAbout = ButtonNamed(QString::fromUtf8("정보"));
    ASSERT_NE(pAbout, nullptr);
    QString strName;
    QAccessible::Role eRole = QAccessible::NoRole;
    // Declared after the two results that its slot writes by reference, so it is destroyed before
    // them. The box runs its own event loop inside Settle(), where only a timer gets a turn to
    // read and close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll,
                     [&]
                     {
                         QWidget* pBox = QApplication::activeModalWidget();
                         // The box may not exist or not be shown yet; the next tick, 5 ms later,
                         // looks again. If it never appears, the name stays empty and the role
                         // NoRole, and both expectations fail.
                         if (pBox == nullptr || !pBox->isVisible())
                             return;
                         poll.stop();
                         QAccessibleInterface* pInterface =
                             QAccessible::queryAccessibleInterface(pBox);
                         strName = pInterface->text(QAccessible::Name);
                         eRole = pInterface->role();
                         pBox->close();
                     });
    poll.start(5);
    // Closes whatever modal box is still open when the test's time runs out, so a box the poll did
    // not close can't block Settle() for good. With poll as its context, the shot is dropped when
    // the test ends earlier.
    QTimer::singleShot(TestTimeLimit::LeftMs(), &poll,
                       []
                       {
                           if (QWidget* pBox = QApplication::activeModalWidget())
                               pBox->close();
                       });
    pAbout->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_EQ(strName, QString::fromUtf8("Dolmi 정보"));
    EXPECT_EQ(eRole, QAccessible::Dialog);
}

TEST_F(AccessibilityTest, ViewIsACanvasNamedByTheDocument)
{
    QAccessibleInterface* pView = QAccessible::queryAccessibleInterface(ViewWidget());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->role(), QAccessible::Canvas);
    EXPECT_EQ(pView->text(QAccessible::Name), QStringLiteral("Untitled"));
    // The interface fetched before the change is read again, so the name must be looked up at each
    // request and not stored when the interface is made.
    Doc()->SetTitle("points");
    EXPECT_EQ(pView->text(QAccessible::Name), QStringLiteral("points"));
}

TEST_F(AccessibilityTest, BarsAreNamedByTheirMenuItems)
{
    // The expected names are the bars' View menu texts without the access letter: "도구 모음(&T)"
    // gives "도구 모음".
    QAccessibleInterface* pToolBar =
        QAccessible::queryAccessibleInterface(AfxGetWidget(Bar(AFX_IDW_TOOLBAR)));
    QAccessibleInterface* pStatusBar =
        QAccessible::queryAccessibleInterface(AfxGetWidget(Bar(AFX_IDW_STATUS_BAR)));
    ASSERT_NE(pToolBar, nullptr);
    ASSERT_NE(pStatusBar, nullptr);
    EXPECT_EQ(pToolBar->role(), QAccessible::ToolBar);
    EXPECT_EQ(pToolBar->text(QAccessible::Name), QString::fromUtf8("도구 모음"));
    EXPECT_EQ(pStatusBar->role(), QAccessible::StatusBar);
    EXPECT_EQ(pStatusBar->text(QAccessible::Name), QString::fromUtf8("상태 표시줄"));
    // The message pane reads what it shows.
    QStringList texts;
    // Gathers the names of all children, so the check doesn't depend on which position the message
    // pane has.
    for (int i = 0; i < pStatusBar->childCount(); ++i)
        texts << pStatusBar->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("준비"))) << texts.join('|').toStdString();
}

TEST_F(AccessibilityTest, FloatingFrameIsNamedByItsBar)
{
    CControlBar& bar = Bar(AFX_IDW_TOOLBAR);
    Frame()->FloatControlBar(&bar, CPoint(600, 420));
    ASSERT_TRUE(bar.IsFloating());
    QWidget* pFloating = AfxGetWidget(bar)->window();
    // Makes sure the bar really left the main window; otherwise the role and name below would be
    // read from the frame.
    ASSERT_NE(pFloating, MainWindow());
    QAccessibleInterface* pFrame = QAccessible::queryAccessibleInterface(pFloating);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->role(), QAccessible::Window);
    EXPECT_EQ(pFrame->text(QAccessible::Name), QString::fromUtf8("도구 모음"));
}

TEST_F(AccessibilityTest, ClosedMenusReadTheStateTheyWouldShow)
{
    // As when a screen reader has asked for the window's accessible tree.
    AfxClaimAccessibilityActive(true);
    // Withdraws the claim in a destructor because a failed ASSERT returns from the test at once,
    // and a plain call at the end would then be skipped.
    struct CInactiveAtEnd
    {
        ~CInactiveAtEnd() { AfxClaimAccessibilityActive(false); }
    } inactiveAtEnd;
    Settle(); // an idle pass, as after start-up
    const QList<QAction*> titles = MainWindow()->menuBar()->actions();
    // The cases below index the titles up to 2, so at least three are needed.
    ASSERT_GE(titles.size(), 3);
    struct MenuCase
    {
        int nMenu;
        const char* pszItem;
        bool bEnabled;
        bool bChecked;
    };
    for (const MenuCase& c :
         {MenuCase{0, "저장(&S)", true, false}, MenuCase{1, "실행 취소(&U)", false, false},
          MenuCase{1, "붙여넣기(&P)", false, false}, MenuCase{2, "도구 모음(&T)", true, true},
          MenuCase{2, "상태 표시줄(&S)", true, true}})
    {
        SCOPED_TRACE(c.pszItem);
        QMenu* pMenu = titles[c.nMenu]->menu();
        ASSERT_NE(pMenu, nullptr);
        ASSERT_FALSE(pMenu->isVisible()) << "never opened";
        QAction* pFound = nullptr;
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->text() == QString::fromUtf8(c.pszItem))
                pFound = pAction;
        }
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(pFound->isEnabled(), c.bEnabled);
        EXPECT_EQ(pFound->isChecked(), c.bChecked);
    }
}

// A screen reader reads each menu item by its text without the key, and the
// key as the item's binding; an item without a key binds its access letter.
TEST_F(AccessibilityTest, MenuItemsReadTheirTextAndBindTheirKey)
{
    struct MenuItemCase
    {
        const char* pszName;
        const char* pszKey;
    };
    // Removing the mark keeps the letter here: "저장(&S)" reads "저장(S)". A key wins over the access
    // letter, so Save binds Ctrl+S and not Alt+S, and the recent-file item, with neither, binds
    // nothing.
    const std::vector<std::vector<MenuItemCase>> expected = {
        {{"새로 만들기(N)", "Ctrl+N"},
         {"열기(O)...", "Ctrl+O"},
         {"저장(S)", "Ctrl+S"},
         {"다른 이름으로 저장(A)...", "Alt+A"},
         {"최근에 사용한 파일", ""},
         {"끝내기(X)", "Alt+X"}},
        {{"실행 취소(U)", "Ctrl+Z"},
         {"잘라내기(T)", "Ctrl+X"},
         {"복사(C)", "Ctrl+C"},
         {"붙여넣기(P)", "Ctrl+V"}},
        {{"도구 모음(T)", "Alt+T"}, {"상태 표시줄(S)", "Alt+S"}},
        {{"Dolmi 정보(A)...", "Alt+A"}},
    };
    const QList<QAction*> titles = MainWindow()->menuBar()->actions();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t nMenu = 0; nMenu < expected.size(); ++nMenu)
    {
        QAccessibleInterface* pMenu =
            QAccessible::queryAccessibleInterface(titles[static_cast<qsizetype>(nMenu)]->menu());
        ASSERT_NE(pMenu, nullptr);
        std::vector<std::pair<QString, QString>> items;
        for (int i = 0; i < pMenu->childCount(); ++i)
        {
            QAccessibleInterface* pItem = pMenu->child(i);
            // Leaves the separators out: the File menu has eight entries, two of them separators,
            // which gives the six expected items.
            if (pItem->role() == QAccessible::MenuItem)
                items.emplace_back(pItem->text(QAccessible::Name),
                                   pItem->text(QAccessible::Accelerator));
        }
        ASSERT_EQ(items.size(), expected[nMenu].size()) << nMenu;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ(items[i].first, QString::fromUtf8(expected[nMenu][i].pszName));
            EXPECT_EQ(items[i].second, QString::fromUtf8(expected[nMenu][i].pszKey))
                << expected[nMenu][i].pszName;
        }
    }
}

// A bracketed access letter at the end goes with its brackets, as in "도구 모음(&T)". Before further
// text only the mark goes, and the tab with the key after it is cut: "열기(&O)...\tCtrl+O" becomes
// "열기(O)...". A doubled mark stands for one real "&", and a text that is nothing but the letter
// ends up empty.
TEST(AccessibleNames, MnemonicsAndKeysLeaveTheName)
{
    struct NameCase
    {
        const char* pszText;
        const char* pszName;
    };
    for (const NameCase& c :
         {NameCase{"도구 모음(&T)", "도구 모음"}, NameCase{"상태 표시줄(&S)", "상태 표시줄"},
          NameCase{"&Hide", "Hide"}, NameCase{"열기(&O)...\tCtrl+O", "열기(O)..."},
          NameCase{"Save &As", "Save As"}, NameCase{"Fish && Chips", "Fish & Chips"},
          NameCase{"(&X)", ""}, NameCase{"", ""}})
    {
        EXPECT_EQ(AfxStripMnemonic(c.pszText), c.pszName) << c.pszText;
    }
}

} // namespace
