/*
 * Sends commands to a frame that has a view, a document, a template and an application behind it,
 * and reads from a shared log which of them answered. The handlers' ranges grow by one command
 * from each target to the next, so every command from 1 to 5 has a different first handler.
 * Further tests cover disabled commands, the composed title and the order in which windows and
 * document go away. Destructors write to the same log, so it is cleared before the step under
 * test.
 */
#include "framework/app/CWinApp.h"
#include "framework/core/AfxRes.h"
#include "framework/core/CCmdUI.h"
#include "framework/doc/CCreateContext.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CSingleDocTemplate.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CView.h"
#include "framework/ui/paint/CDC.h"
#include "tests/support/CHostedApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace
{

// Shared by all the classes below; the order of its entries is what the tests compare.
std::vector<std::string> g_log;

// Commands 0x8001 to 0x8006: each target handles the ones from 0x8001 up to
// its place on the route, so the first target that has a handler shows.
constexpr UINT kCmd = 0x8000;
// The document has only an update handler for this command and the application only a command
// handler. An empty log therefore shows that the command was dropped for being disabled, not for
// want of a handler.
constexpr UINT kDisabledByDocument = 0x8010;

class CRouteDoc : public CDocument
{
    DECLARE_DYNCREATE(CRouteDoc)

public:
    // Logs the offset from kCmd, so 0x8002 becomes "doc 2". Command 1 is in the document's range
    // too, but the view comes first.
    void OnCmd(UINT nID) { g_log.push_back("doc " + std::to_string(nID - kCmd)); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }
    ~CRouteDoc() override { g_log.push_back("doc deleted"); }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
ON_COMMAND_RANGE(kCmd + 1, kCmd + 2, &CRouteDoc::OnCmd)
ON_UPDATE_COMMAND_UI(kDisabledByDocument, &CRouteDoc::OnUpdateDisabled)
END_MESSAGE_MAP()

class CRouteView : public CView
{
    DECLARE_DYNCREATE(CRouteView)

public:
    ~CRouteView() override { g_log.push_back("view deleted"); }
    void OnDraw(CDC*) override {}
    void OnCmd(UINT nID) { g_log.push_back("view " + std::to_string(nID - kCmd)); }
    void OnDestroy()
    {
        // Noted before the base class runs, so that nothing the base handler sets off can come
        // ahead of it in the log.
        g_log.push_back("view WM_DESTROY");
        CView::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
ON_WM_DESTROY()
ON_COMMAND_RANGE(kCmd + 1, kCmd + 1, &CRouteView::OnCmd)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CRouteFrame)

public:
    ~CRouteFrame() override { g_log.push_back("frame deleted"); }
    void OnCmd(UINT nID) { g_log.push_back("frame " + std::to_string(nID - kCmd)); }
    void OnDestroy()
    {
        g_log.push_back("frame WM_DESTROY");
        CFrameWnd::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
ON_WM_DESTROY()
ON_COMMAND_RANGE(kCmd + 1, kCmd + 4, &CRouteFrame::OnCmd)
END_MESSAGE_MAP()

// A frame whose creation fails in its WM_CREATE handler.
class CFailingFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CFailingFrame)

public:
    ~CFailingFrame() override { g_log.push_back("failing frame deleted"); }
    // A result of -1 from WM_CREATE refuses the window, and CreateEx then returns false.
    int OnCreate(CREATESTRUCT*) { return -1; }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CRouteTemplate : public CSingleDocTemplate
{
public:
    CRouteTemplate()
        : CSingleDocTemplate(1, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame),
                             RUNTIME_CLASS(CRouteView))
    {
    }
    void OnCmd(UINT nID) { g_log.push_back("template " + std::to_string(nID - kCmd)); }

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteTemplate, CSingleDocTemplate)
ON_COMMAND_RANGE(kCmd + 1, kCmd + 3, &CRouteTemplate::OnCmd)
END_MESSAGE_MAP()

class CRouteApp : public CWinApp
{
public:
    // Were the disabled command to get through, it would show up as "app 16", since 0x8010 -
    // 0x8000 is 16.
    void OnCmd(UINT nID) { g_log.push_back("app " + std::to_string(nID - kCmd)); }

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
ON_COMMAND_RANGE(kCmd + 1, kCmd + 5, &CRouteApp::OnCmd)
ON_COMMAND_RANGE(kDisabledByDocument, kDisabledByDocument, &CRouteApp::OnCmd)
END_MESSAGE_MAP()

class Routing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        // The document has to exist before the frame, whose creation gets it through the context
        // together with the class of the view to make.
        m_pDoc = m_template.CreateNewDocument();
        ASSERT_NE(m_pDoc, nullptr);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CRouteView);
        context.m_pCurrentDoc = m_pDoc;
        context.m_pNewDocTemplate = &m_template;
        // Ownership is given up here because a frame deletes itself once its window is destroyed;
        // a smart pointer would delete it a second time.
        m_pFrame = static_cast<CRouteFrame*>(RUNTIME_CLASS(CRouteFrame)->CreateObject().release());
        ASSERT_TRUE(m_pFrame->CreateEx(0, nullptr, "Route", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                       CRect(0, 0, 300, 200), nullptr, 0, &context));
        m_pFrame->InitialUpdateFrame(m_pDoc, true);
        // Drops whatever was logged while the windows were being built.
        g_log.clear();
    }
    void TearDown() override
    {
        // Null when a test has already destroyed the frame.
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
        // Qt leaves deferred deletions waiting for an event loop, so they are carried out here,
        // while the application and template still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first so that it is constructed before the template and destroyed after it.
    CHostedApp<CRouteApp> m_app;
    CRouteTemplate m_template;
    CDocument* m_pDoc = nullptr;
    CRouteFrame* m_pFrame = nullptr;
};

TEST_F(Routing, ViewDocumentTemplateFrameApplicationAndTheFirstWins)
{
    // Entry i belongs to command i + 1. Command 3, for example, lies beyond the ranges of view and
    // document, so the template logs it, and frame and application stay silent although they
    // handle it too. Command 6 has no handler.
    const std::vector<std::vector<std::string>> expected = {
        {"view 1"}, {"doc 2"}, {"template 3"}, {"frame 4"}, {"app 5"}, {},
    };
    for (UINT i = 0; i < expected.size(); ++i)
    {
        g_log.clear();
        m_pFrame->SendMessage(WM_COMMAND, kCmd + 1 + i);
        EXPECT_EQ(g_log, expected[i]) << "command " << i + 1;
    }
}

TEST_F(Routing, CommandDisabledByAnUpdateHandlerIsDropped)
{
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(kDisabledByDocument));
    m_pFrame->SendMessage(WM_COMMAND, kDisabledByDocument);
    EXPECT_TRUE(g_log.empty());
    // Only a command handler exists for this one; without an update handler to object, it counts
    // as enabled.
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(kCmd + 5));
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(kCmd + 6)) << "no handler: disabled";
}

TEST_F(Routing, TitleComposesDocumentNumberAndTitleText)
{
    m_pFrame->m_strTitle = "Dolmi";
    m_pDoc->SetTitle("points");
    struct Case
    {
        int nWindow;
        bool bAddToTitle;
        const char* pszTitle;
    };
    // A window number appears only when it is positive: -1 and 0 leave it out, 2 gives "points:2".
    // Without the document's part, the frame's own title stands alone.
    const Case cases[] = {
        {-1, true, "points - Dolmi"},
        {0, true, "points - Dolmi"},
        {2, true, "points:2 - Dolmi"},
        {-1, false, "Dolmi"},
    };
    for (const Case& c : cases)
    {
        m_pFrame->m_nWindow = c.nWindow;
        m_pFrame->OnUpdateFrameTitle(c.bAddToTitle);
        EXPECT_EQ(m_pFrame->GetWindowText(), c.pszTitle);
    }
}

TEST_F(Routing, DestroyingTheFrameDestroysTheViewAndBothDeleteThemselves)
{
    m_pFrame->DestroyWindow();
    // The frame has deleted itself by now, so the pointer is cleared to keep TearDown from using
    // it.
    m_pFrame = nullptr;
    // The view's going closes its document, which deletes itself.
    const std::vector<std::string> expected = {"frame WM_DESTROY", "view WM_DESTROY", "doc deleted",
                                               "view deleted", "frame deleted"};
    // Compared without sending deferred deletions first, so all five steps must have happened
    // before DestroyWindow returned.
    EXPECT_EQ(g_log, expected);
}

TEST(Creation, AFrameWhoseCreationFailsDeletesItself)
{
    g_log.clear();
    auto* pFrame = static_cast<CFrameWnd*>(RUNTIME_CLASS(CFailingFrame)->CreateObject().release());
    EXPECT_FALSE(pFrame->CreateEx(0, nullptr, "x", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10),
                                  nullptr, 0, nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one entry: the frame was deleted, and only once, without any call to DestroyWindow
    // by the test.
    EXPECT_EQ(g_log, std::vector<std::string>{"failing frame deleted"});
}

} // namespace
