#pragma once

// A frame with the standard tool bar and status bar, made as the program's
// main frame makes them, over an application that handles New, Open, Save
// and About; the fixture shows it active on the offscreen platform.

#define QTEST_QPA_MOUSE_HANDLING

#include "framework/app/CWinApp.h"
#include "framework/ui/bars/CStatusBar.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/base/CLockKeys.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "tests/support/TestTimeLimit.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Process events until the condition holds (or the test's time is up), then
// check it. Qt Test's QTRY_ macros only return from the test when they time out,
// so a GoogleTest case would pass; these fail it.
#define EXPECT_SOON(cond)                                                                          \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(cond); }, TestTimeLimit::LeftMs())) \
        << #cond
#define EXPECT_SOON_EQ(actual, expected)                                                           \
    do                                                                                             \
    {                                                                                              \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, TestTimeLimit::LeftMs());    \
        EXPECT_EQ(actual, expected);                                                               \
    } while (false)

// Delivers events and timers for nMs without deleting deferred objects, which
// only a return to an event loop does: for checks that nothing happens in that
// time.
void SpinWithoutDeleting(int nMs);

class CBarsTestApp : public CWinApp
{
public:
    CBarsTestApp() : CWinApp("Dolmi") {}

    void OnNew() { m_commands.push_back(ID_FILE_NEW); }
    void OnOpen() { m_commands.push_back(ID_FILE_OPEN); }
    void OnSave() { m_commands.push_back(ID_FILE_SAVE); }
    void OnAbout() { m_commands.push_back(ID_APP_ABOUT); }
    void OnUpdateNew(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bNewEnabled); }

    std::vector<UINT> m_commands;
    bool m_bNewEnabled = true;

    DECLARE_MESSAGE_MAP()
};

CBarsTestApp& TheBarsTestApp();

class CBarsTestFrame : public CFrameWnd
{
public:
    int OnCreate(CREATESTRUCT* lpCreateStruct);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    DECLARE_MESSAGE_MAP()
};

// The strings the bars show.
inline const std::string strIdle = "준비";
inline const std::string strAboutPrompt = "프로그램 정보, 버전 번호, 저작권을 표시합니다.";
inline const std::string strCutPrompt = "선택 영역을 잘라내어 클립보드에 넣습니다.";
inline const std::string strNewPrompt = "새 문서를 만듭니다.";

class BarsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QMainWindow* MainWindow() const { return AfxGetMainWindow(*m_pFrame); }
    QWidget* ToolBarWidget() const { return AfxGetWidget(m_pFrame->m_wndToolBar); }
    CToolBar& ToolBar() const { return m_pFrame->m_wndToolBar; }
    CStatusBar& StatusBar() const { return m_pFrame->m_wndStatusBar; }
    std::string MessagePane() const { return StatusBar().GetPaneText(0); }
    void IdlePass() { m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, 1); }

    // The centre of tool-bar item nIndex, and the widget under it there.
    QPoint ItemCentre(int nIndex) const;
    QWidget* WidgetAt(QPoint ptBar) const;
    void MoveTo(int nIndex);
    void MoveToBar(QPoint ptBar);
    void Press(int nIndex);
    void Release(int nIndex);

    CBarsTestFrame* m_pFrame = nullptr;
};
